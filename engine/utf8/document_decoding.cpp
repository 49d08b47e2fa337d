#include "engine/utf8/document_decoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "engine/scanner/byte_words.h"
#include "engine/utf8/charset_declaration.h"
#include "engine/utf8/single_byte_decoding.h"
#include "engine/utf8/utf8_text.h"

namespace plaindoc {

namespace {

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenDecoder(std::string_view encoding) {
  const iconv_t cd = iconv_open("utf-8", std::string(encoding).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return IconvHandle(cd);
}

// The bytes that one character takes at least: a unit that an invalid sequence is
// skipped by, so that the text after it stays aligned.
std::size_t UnitOf(std::string_view encoding) {
  if (encoding.starts_with("utf-32") || encoding.starts_with("ucs-4")) return 4;
  if (encoding.starts_with("utf-16") || encoding.starts_with("ucs-2")) return 2;
  return 1;
}

// A single-byte encoding through its table, any other through iconv.
bool DecodeAs(std::string_view bytes, std::string_view encoding, std::string& out) {
  return DecodeSingleByte(bytes, encoding, out) || DecodeWithIconv(bytes, encoding, out);
}

// Whether `bytes` are valid UTF-8 from start to end and hold characters beyond
// ASCII: then they are UTF-8, whatever the markup declares. A page saved as
// UTF-8 may keep its old declaration, and text in a legacy encoding is almost
// never valid UTF-8.
bool IsUtf8BeyondAscii(std::string_view bytes) {
  bool beyond_ascii = false;
  return IsValidUtf8(bytes, &beyond_ascii) && beyond_ascii;
}

// The multi-byte encodings whose every byte below 0x80 at a character's start is
// that ASCII character, with no shift state, and whose characters take at most
// four bytes: runs of ASCII go around iconv. A trail byte of Shift_JIS, Big5 or
// Windows-949 may be ASCII, and so may a second or fourth byte of GB18030; and a
// decoder calls a sequence cut short before it looks at its bytes, so the first
// three bytes of a run go with what precedes them.
bool PassesAsciiThrough(std::string_view encoding) {
  return encoding == "euc-jp" || encoding == "windows-31j" || encoding == "gb18030" ||
         encoding == "big5-hkscs" || encoding == "cp949";
}

// Runs of ASCII shorter than this go through iconv with the rest.
constexpr std::size_t kAsciiRunTaken = 32;
// The bytes of a run that go through iconv with what precedes it.
constexpr std::size_t kAsciiRunReach = 3;

// The first byte at or after `i` that is not ASCII; `bytes.size()` when none is.
std::size_t NonAsciiFrom(std::string_view bytes, std::size_t i) {
  for (; i + kWordBytes <= bytes.size(); i += kWordBytes) {
    const std::uint64_t high = LoadWord(bytes.data() + i) & 0x8080808080808080;
    if (high != 0) return i + FirstMarked(high);
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

// A decoder's pass over the bytes, each stretch appended to `out` through a
// buffer of its own, so that `out` is never filled with room it may not need.
class IconvPass {
 public:
  IconvPass(iconv_t cd, std::size_t unit, std::string& out) : cd_(cd), unit_(unit), out_(out) {}

  // Decodes `bytes`, a stretch that ends between characters or at the end; each
  // sequence not valid in the encoding becomes U+FFFD.
  void Decode(std::string_view bytes) {
    char* in = const_cast<char*>(bytes.data());  // iconv's signature; it only reads
    std::size_t in_left = bytes.size();
    while (in_left > 0) {
      char* to = buffer_;
      std::size_t room = sizeof buffer_;
      const std::size_t done = iconv(cd_, &in, &in_left, &to, &room);
      out_.append(buffer_, static_cast<std::size_t>(to - buffer_));
      if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      // EILSEQ: a sequence that is not valid; EINVAL: one cut short by the end.
      out_.append(kReplacementCharacter);
      const std::size_t skip = errno == EINVAL ? in_left : std::min(unit_, in_left);
      in += skip;
      in_left -= skip;
    }
  }

  // What the decoder still holds, at the end of the bytes.
  void Flush() {
    for (;;) {
      char* to = buffer_;
      std::size_t room = sizeof buffer_;
      const std::size_t done = iconv(cd_, nullptr, nullptr, &to, &room);
      out_.append(buffer_, static_cast<std::size_t>(to - buffer_));
      if (done != static_cast<std::size_t>(-1) || errno != E2BIG) return;
    }
  }

 private:
  iconv_t cd_;
  std::size_t unit_;
  std::string& out_;
  char buffer_[16384];
};

}  // namespace

bool DecodeWithIconv(std::string_view bytes, std::string_view encoding, std::string& out) {
  const IconvHandle decoder = OpenDecoder(encoding);
  if (!decoder) return false;
  out.clear();
  out.reserve(bytes.size() + bytes.size() / 2 + 16);
  IconvPass pass(static_cast<iconv_t>(decoder.get()), UnitOf(encoding), out);
  if (PassesAsciiThrough(encoding)) {
    std::size_t from = 0;  // bytes[from..) are still to decode
    std::size_t i = 0;
    while (i < bytes.size()) {
      const std::size_t start = i;
      const std::size_t end = NonAsciiFrom(bytes, i);
      // A run after other bytes keeps its first bytes with them: they may end
      // the character before it, or tell the decoder that it is not cut short.
      const std::size_t cut = start == 0 ? 0 : start + kAsciiRunReach;
      if (end >= cut + kAsciiRunTaken) {
        pass.Decode(bytes.substr(from, cut - from));
        out.append(bytes.substr(cut, end - cut));
        from = end;
      }
      i = end;
      while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x80) ++i;
    }
    pass.Decode(bytes.substr(from));
  } else {
    pass.Decode(bytes);
  }
  pass.Flush();
  return true;
}

std::string_view DecodeDocument(std::string_view bytes, bool known_utf8, DecodingBuffers& buffers) {
  std::string encoding;
  const ByteOrderMark mark = ByteOrderMarkOf(bytes);
  if (!mark.encoding.empty()) {
    encoding = mark.encoding;
    bytes.remove_prefix(mark.size);
  } else if (known_utf8) {
    encoding = kUtf8;
  } else {
    encoding = DeclaredEncoding(bytes);
    if (!encoding.empty() && encoding != kUtf8 && IsUtf8BeyondAscii(bytes)) encoding = kUtf8;
  }
  if (encoding == kReplacementEncoding) {
    // Labels of encodings that could hide markup from a reader: nothing is decoded.
    return bytes.empty() ? bytes : kReplacementCharacter;
  }
  if (!encoding.empty() && encoding != kUtf8) {
    if (DecodeAs(bytes, encoding, buffers.decoded)) return buffers.decoded;
    encoding.clear();  // one that iconv does not know counts as none declared
  }
  // Undeclared bytes are UTF-8 when they are valid UTF-8.
  if (encoding.empty() && !IsValidUtf8(bytes) && DecodeAs(bytes, kWindows1252, buffers.decoded)) {
    return buffers.decoded;
  }
  return bytes;
}

std::string_view Windows1252Character(unsigned char byte) {
  static const std::array<std::string, 256> kCharacters = [] {
    std::array<std::string, 256> characters;
    for (std::size_t b = 0; b < characters.size(); ++b) {
      const char c = static_cast<char>(b);
      if (!DecodeWithIconv({&c, 1}, kWindows1252, characters[b])) {
        characters[b] = kReplacementCharacter;
      }
    }
    return characters;
  }();
  return kCharacters[byte];
}

}  // namespace plaindoc
