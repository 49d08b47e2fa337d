/*
 * Turns a document's raw bytes into UTF-8 text. DecodeDocument picks the encoding from a byte
 * order mark first, then the caller's known_utf8, then the declared charset. An encoding other
 * than UTF-8 goes through iconv into buffers.decoded, with invalid input replaced on the way, and
 * every path ends in CleanUtf8. Bytes with no usable encoding that are not valid UTF-8 are read as
 * WINDOWS-1252.
 */
#include "engine/document_decoding.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "engine/ascii.h"
#include "engine/charset_declaration.h"
#include "engine/utf8_text.h"

namespace plaindoc {

namespace {

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenDecoder(const std::string& encoding) {
  const iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  // iconv_open reports failure as -1, not null; mapping it to null keeps IconvCloser from closing
  // it.
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return IconvHandle(cd);
}

bool IsUtf8Name(std::string_view name) {
  return name.size() == 5 && LowerAscii(name[0]) == 'u' && LowerAscii(name[1]) == 't' &&
         LowerAscii(name[2]) == 'f' && name[3] == '-' && name[4] == '8';
}

// The bytes that one character takes at least: a unit that an invalid sequence is
// skipped by, so that the text after it stays aligned.
std::size_t UnitOf(std::string_view encoding) {
  std::string upper(encoding);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (upper.starts_with("UTF-32") || upper.starts_with("UCS-4")) return 4;
  if (upper.starts_with("UTF-16") || upper.starts_with("UCS-2")) return 2;
  return 1;
}

}  // namespace

bool DecodeWithIconv(std::string_view bytes, const std::string& encoding, std::string& out) {
  const IconvHandle decoder = OpenDecoder(encoding);
  if (!decoder) return false;
  const auto cd = static_cast<iconv_t>(decoder.get());
  const std::size_t unit = UnitOf(encoding);
  // The extra 16 keeps the size above zero for empty input, since doubling zero would never make
  // room.
  out.resize(bytes.size() * 3 + 16);
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; it only reads
  std::size_t in_left = bytes.size();
  std::size_t used = 0;
  bool flushing = false;
  for (;;) {
    // Taken afresh on each pass, because a resize may move the storage; the first `used` bytes are
    // finished output.
    char* to = out.data() + used;
    std::size_t room = out.size() - used;
    // Once the input is used up, a call without input writes out whatever the converter still
    // holds.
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
    // A cut-off tail is dropped whole behind one replacement character; an invalid sequence costs
    // one unit, so 5 bytes left in UTF-16 become 3.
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
    encoding = "UTF-8";
  } else {
    encoding = EncodingForLabel(DeclaredCharset(bytes));
  }
  if (!encoding.empty() && !IsUtf8Name(encoding)) {
    if (DecodeWithIconv(bytes, encoding, buffers.decoded)) {
      return CleanUtf8(buffers.decoded, buffers.cleaned);
    }
    encoding.clear();  // one that iconv does not know counts as none declared
  }
  // Declared UTF-8 never gets here, even with invalid bytes, as its name is still set.
  if (encoding.empty() && !IsValidUtf8(bytes) &&
      DecodeWithIconv(bytes, "WINDOWS-1252", buffers.decoded)) {
    return CleanUtf8(buffers.decoded, buffers.cleaned);
  }
  return CleanUtf8(bytes, buffers.cleaned);
}

}  // namespace plaindoc
