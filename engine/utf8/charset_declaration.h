#pragma once

// What a document says of its own encoding: a byte-order mark, or a charset named
// by a <meta> element, found as HTML's prescan finds it and mapped through HTML's
// table of encoding labels onto the name that iconv knows the encoding by.
// Encodings are named in lower case throughout (iconv ignores the case).
#include <cstddef>
#include <string_view>

namespace plaindoc {

// The prescan reads this many bytes from the start; a declaration further on
// counts only inside the head, where a browser meets it and decodes again.
inline constexpr std::size_t kDeclarationReach = 1024;

// The encoding of the labels that mean "decode nothing": a document in it is one
// U+FFFD.
inline constexpr std::string_view kReplacementEncoding = "replacement";

struct ByteOrderMark {
  std::string_view encoding;  // an iconv name; empty when there is no mark
  std::size_t size = 0;       // bytes taken by the mark
};

ByteOrderMark ByteOrderMarkOf(std::string_view bytes);

// The encoding (an iconv name, or kReplacementEncoding) that the first <meta>
// with a known charset declares, in the first kDeclarationReach bytes or later
// inside the head; empty when there is none. Comments are skipped, other tags'
// attributes read past, and a content="...; charset=X" counts only beside
// http-equiv="content-type". A UTF-16 label in markup means UTF-8.
std::string_view DeclaredEncoding(std::string_view bytes);

// The iconv name for an encoding label of HTML's table, blanks around it and
// letter case ignored; empty for a label not in the table.
std::string_view EncodingForLabel(std::string_view label);

}  // namespace plaindoc
