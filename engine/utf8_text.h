#pragma once

// UTF-8 as the text mode writes it: valid, with no control character but tab, CR
// and LF. Knows nothing of HTML or of encodings other than UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace plaindoc {

inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Appends the UTF-8 form of `cp`, a Unicode scalar value (not a surrogate, at most
// U+10FFFF).
void AppendUtf8(char32_t cp, std::string& out);

// Whether `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// `text` with each ill-formed sequence (its longest valid-looking start) made
// U+FFFD, a form feed made a space, a NUL dropped and every other control
// character but tab, CR and LF made U+FFFD. Returns `text` itself when it needs no change, else the
// repaired text, kept in `out`. Sets `*ill_formed` when it met an ill-formed
// sequence, so that a caller may tell valid UTF-8 in the same pass.
std::string_view CleanUtf8(std::string_view text, std::string& out, bool* ill_formed = nullptr);

}  // namespace plaindoc
