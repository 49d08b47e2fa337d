#pragma once

// Turns a document's bytes into UTF-8: decoded by its byte-order mark, else as
// UTF-8 when they are valid UTF-8 holding characters beyond ASCII, else by the
// charset its markup declares, else as UTF-8 when they are valid UTF-8, else as
// Windows-1252. Nothing is dropped: every sequence that is not valid in
// the encoding becomes U+FFFD, or, where the bytes are taken as UTF-8 as they
// stand, is left for the scanner to repair as it takes the text.
#include <string>
#include <string_view>

namespace plaindoc {

// The encodings that the text mode names itself, in lower case as all of its names.
inline constexpr std::string_view kUtf8 = "utf-8";
inline constexpr std::string_view kWindows1252 = "windows-1252";

// The buffers that decoding reuses from one document to the next.
struct DecodingBuffers {
  std::string decoded;
};

// `bytes` as UTF-8, control characters and, where the bytes are taken as UTF-8,
// ill-formed sequences still in it: a view of `bytes` itself, or of `buffers`.
// `known_utf8`: the bytes are UTF-8 whatever they declare.
std::string_view DecodeDocument(std::string_view bytes, bool known_utf8, DecodingBuffers& buffers);

// `bytes` decoded from `encoding` (an iconv name) into UTF-8 in `out`, each
// sequence that is not valid in it made U+FFFD. False, with `out` untouched, when
// iconv does not know the encoding.
bool DecodeWithIconv(std::string_view bytes, std::string_view encoding, std::string& out);

// The UTF-8 form of `byte` read as Windows-1252 (U+FFFD for the bytes it leaves
// undefined), worked out by iconv once for all bytes.
std::string_view Windows1252Character(unsigned char byte);

}  // namespace plaindoc
