// The multi-byte encodings whose runs of ASCII go around iconv decode exactly as
// iconv decodes the whole document at once.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>
#include <string>

#include "engine/utf8/document_decoding.h"
#include "engine/utf8/utf8_text.h"

namespace plaindoc {
namespace {

// The whole of `bytes` through one call of iconv after another, each sequence it
// refuses made U+FFFD and skipped by a byte, one cut short by the end made U+FFFD.
std::string WholeThroughIconv(const std::string& bytes, const char* encoding) {
  const iconv_t cd = iconv_open("utf-8", encoding);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << encoding;
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* to = out.data();
  std::size_t room = out.size();
  while (iconv(cd, &in, &in_left, &to, &room) == static_cast<std::size_t>(-1)) {
    const bool cut_short = errno == EINVAL;
    const std::size_t used = out.size() - room;
    out.replace(used, kReplacementCharacter.size(), kReplacementCharacter);
    to += kReplacementCharacter.size();
    room -= kReplacementCharacter.size();
    const std::size_t skip = cut_short ? in_left : 1;
    in += skip;
    in_left -= skip;
  }
  iconv(cd, nullptr, nullptr, &to, &room);
  iconv_close(cd);
  out.resize(out.size() - room);
  return out;
}

TEST(IconvDecoding, RunsOfAsciiDecodeAsIconvDecodesTheWhole) {
  std::mt19937 random(28);
  const auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
  for (const char* encoding : {"euc-jp", "windows-31j", "gb18030", "big5-hkscs", "cp949"}) {
    // A run cut into by a four-byte GB18030 start that is not one.
    std::vector<std::string> documents = {
        "\xE6\x97\xA5"
        "07:17" +
            std::string(40, 'x'),
        std::string(40, 'a') + "\x81\x30" + std::string(40, '9') + "\x81",
        "\x81\x30\x81" + std::string(40, '0') + "\x81\x30\x81\x30",
    };
    // Stretches of bytes above 0x7F, runs of every ASCII byte (digits and the
    // trail bytes' range most), short and long, and cut-short ends.
    for (int n = 0; n < 400; ++n) {
      std::string document;
      while (document.size() < 300) {
        for (unsigned k = below(6); k > 0; --k) document += static_cast<char>(0x80 + below(128));
        const unsigned run = below(3) == 0 ? below(4) : below(80);
        for (unsigned k = 0; k < run; ++k) {
          const unsigned pick = below(4);
          document += static_cast<char>(pick == 0   ? below(128)
                                        : pick == 1 ? '0' + below(10)
                                                    : 0x40 + below(63));
        }
      }
      documents.push_back(document);
    }
    for (const std::string& document : documents) {
      std::string decoded;
      ASSERT_TRUE(DecodeWithIconv(document, encoding, decoded));
      ASSERT_EQ(decoded, WholeThroughIconv(document, encoding)) << encoding;
    }
  }
}

}  // namespace
}  // namespace plaindoc
