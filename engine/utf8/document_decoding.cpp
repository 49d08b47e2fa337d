#include "engine/utf8/document_decoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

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

}  // namespace

bool DecodeWithIconv(std::string_view bytes, std::string_view encoding, std::string& out) {
  const IconvHandle decoder = OpenDecoder(encoding);
  if (!decoder) return false;
  const auto cd = static_cast<iconv_t>(decoder.get());
  const std::size_t unit = UnitOf(encoding);
  out.resize(bytes.size() * 3 + 16);
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; it only reads
  std::size_t in_left = bytes.size();
  std::size_t used = 0;
  bool flushing = false;
  for (;;) {
    char* to = out.data() + used;
    std::size_t room = out.size() - used;
    const std::size_t done =
        flushing ? iconv(cd, nullptr, nullptr, &to, &room) : iconv(cd, &in, &in_left, &to, &room);
    used = out.size() - room;
    if (done != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      flushing = true;
      continue;
    }
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ: a sequence that is not valid; EINVAL: one cut short by the end.
    if (out.size() - used < kReplacementCharacter.size()) out.resize(out.size() * 2);
    out.replace(used, kReplacementCharacter.size(), kReplacementCharacter);
    used += kReplacementCharacter.size();
    const std::size_t skip = errno == EINVAL ? in_left : std::min(unit, in_left);
    in += skip;
    in_left -= skip;
  }
  out.resize(used);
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
