#pragma once

// Single-byte encodings decoded through a table of each byte's UTF-8 form, as
// iconv decodes them, without iconv's cost per byte: runs of ASCII are copied a
// word at a time.
#include <string>
#include <string_view>

namespace plaindoc {

// `bytes` decoded from `encoding` (an iconv name) into UTF-8 in `out`, each byte
// that iconv refuses made U+FFFD. False, with `out` untouched, when `encoding` is
// not one of the single-byte encodings of engine/generated/single_byte_tables.h.
bool DecodeSingleByte(std::string_view bytes, std::string_view encoding, std::string& out);

}  // namespace plaindoc
