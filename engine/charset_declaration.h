#pragma once

// What a document says of its own encoding: a byte-order mark, or a charset named
// by a <meta> element near its start, mapped onto the name that iconv knows it by.
// Encodings are named in lower case throughout (iconv ignores the case).
#include <cstddef>
#include <string>
#include <string_view>

namespace plaindoc {

// Only a declaration that lies wholly within this many bytes of the start counts.
inline constexpr std::size_t kDeclarationReach = 1024;

struct ByteOrderMark {
  std::string_view encoding;  // an iconv name; empty when there is no mark
  std::size_t size = 0;       // bytes taken by the mark
};

ByteOrderMark ByteOrderMarkOf(std::string_view bytes);

// The label of the first <meta charset=...> or <meta ... content="...; charset=...">
// within the first kDeclarationReach bytes, lower-cased; empty when there is none.
std::string DeclaredCharset(std::string_view bytes);

// The iconv name for a charset label as browsers read it (latin1 and ASCII labels
// mean Windows-1252, a UTF-16 label in markup means UTF-8); the label itself for
// other well-formed labels; empty for a label that cannot name an encoding.
std::string EncodingForLabel(std::string_view label);

}  // namespace plaindoc
