#pragma once

// UTF-8 as the text mode writes it: valid, with no control character but tab, CR
// and LF, and no soft hyphen. Knows nothing of HTML or of encodings other than UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace plaindoc {

inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD
inline constexpr std::string_view kSoftHyphen = "\xC2\xAD";                // U+00AD

// Appends the UTF-8 form of `cp`, a Unicode scalar value (not a surrogate, at most
// U+10FFFF).
void AppendUtf8(char32_t cp, std::string& out);

// Whether `bytes` is well-formed UTF-8. Sets `*beyond_ascii` when it holds a
// character beyond ASCII.
bool IsValidUtf8(std::string_view bytes, bool* beyond_ascii = nullptr);

// `text` with each ill-formed sequence (its longest valid-looking start) made
// U+FFFD, a form feed made a space, a NUL and a soft hyphen dropped and every other control
// character but tab, CR and LF made U+FFFD. Returns `text` itself when it needs no change, else the
// repaired text, kept in `out`. Sets `*ill_formed` when it met an ill-formed
// sequence, so that a caller may tell valid UTF-8 in the same pass.
std::string_view CleanUtf8(std::string_view text, std::string& out, bool* ill_formed = nullptr);

// Whether the text mode checks `byte` as it takes text: a byte beyond ASCII, or a
// control character other than tab, LF, FF and CR.
constexpr bool NeedsChecking(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  return b >= 0x80 || b == 0x7F || (b < 0x20 && b != '\t' && b != '\n' && b != '\f' && b != '\r');
}

// Appends the bytes from the start of `text` that NeedsChecking, repaired as
// CleanUtf8 repairs them, and returns how many it took: the first byte that needs
// no checking, or the end of `text`, ends them. A sequence cut short by the end
// of `text` becomes U+FFFD.
std::size_t AppendCheckedText(std::string_view text, std::string& out);

}  // namespace plaindoc
