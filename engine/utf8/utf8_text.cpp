#include "engine/utf8/utf8_text.h"

#include "engine/scanner/byte_words.h"

namespace plaindoc {

namespace {

constexpr char kFormFeed = 12;
constexpr char kDelete = 127;

// The length of a well-formed sequence that starts at text[i], or, for an
// ill-formed one, the negated length of its longest start that could still have
// become well-formed (at least 1): that much is replaced by one U+FFFD.
int SequenceAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the second byte's range; later bytes are 80..BF
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    if (i + k >= text.size()) return -k;
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return -k;
  }
  return length;
}

bool IsSoftHyphen(const char* at, int length) {
  return length == 2 && at[0] == kSoftHyphen[0] && at[1] == kSoftHyphen[1];
}

// Whether a well-formed sequence of `length` bytes at `at` is one that the text
// mode does not write: a control character, or a soft hyphen, which a browser
// shows only where it breaks a word and the mode never does.
bool IsUnwantedControl(const char* at, int length) {
  const auto first = static_cast<unsigned char>(at[0]);
  if (length == 1)
    return (first < 32 && first != '\t' && first != '\r' && first != '\n') ||
           first == static_cast<unsigned char>(kDelete);
  // U+0080..U+009F, the C1 controls.
  return length == 2 && first == 0xC2 &&
         (static_cast<unsigned char>(at[1]) < 0xA0 || IsSoftHyphen(at, length));
}

// What an unwanted sequence becomes: a form feed a space, a NUL (as browsers
// drop it from text) and a soft hyphen nothing, anything else U+FFFD.
std::string_view Replacement(const char* at, int length) {
  if (length == 1 && *at == kFormFeed) return " ";
  if ((length == 1 && *at == 0) || IsSoftHyphen(at, length)) return {};
  return kReplacementCharacter;
}

// The end of the run of printable ASCII, tabs and line ends from `i` on, found a
// word at a time.
std::size_t PlainAsciiEnd(std::string_view text, std::size_t i) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  for (; i + kWordBytes <= text.size(); i += kWordBytes) {
    const std::uint64_t word = LoadWord(text.data() + i);
    // Most words are printable ASCII alone: no byte below 32, none of 127 or above
    // (a carry out of 0xFF only makes this test more careful).
    if ((((word | (word + kOnes)) & kHigh) | BytesBelow(word, 32)) == 0) continue;
    const std::uint64_t kept =
        BytesEqual(word, '\t') | BytesEqual(word, '\n') | BytesEqual(word, '\r');
    const std::uint64_t stop =
        (word & kHigh) | (BytesBelow(word, 32) & ~kept) | BytesEqual(word, kDelete);
    if (stop != 0) return i + FirstMarked(stop);
  }
  return i;
}

}  // namespace

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsValidUtf8(std::string_view bytes, bool* beyond_ascii) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    i = PlainAsciiEnd(bytes, i);
    if (i == bytes.size()) break;
    const int length = SequenceAt(bytes, i);
    if (length < 0) return false;
    if (length > 1 && beyond_ascii != nullptr) *beyond_ascii = true;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

std::size_t AppendCheckedText(std::string_view text, std::string& out) {
  std::size_t i = 0;
  std::size_t kept = 0;  // text[kept..i) is well-formed and wanted, not yet appended
  while (i < text.size() && NeedsChecking(text[i])) {
    const int length = SequenceAt(text, i);
    if (length > 0 && !IsUnwantedControl(text.data() + i, length)) {
      i += static_cast<std::size_t>(length);
      continue;
    }
    out.append(text.substr(kept, i - kept));
    out.append(Replacement(text.data() + i, length));
    i += static_cast<std::size_t>(length > 0 ? length : -length);
    kept = i;
  }
  out.append(text.substr(kept, i - kept));
  return i;
}

std::string_view CleanUtf8(std::string_view text, std::string& out, bool* ill_formed) {
  // Most text needs nothing: it is only copied from the first byte that does.
  bool copying = false;
  std::size_t kept = 0;  // text[0..kept) is in out, or needs no change
  std::size_t i = 0;
  while (i < text.size()) {
    i = PlainAsciiEnd(text, i);
    if (i == text.size()) break;
    const int length = SequenceAt(text, i);
    if (length > 0 && !IsUnwantedControl(text.data() + i, length)) {
      i += static_cast<std::size_t>(length);
      continue;
    }
    if (length < 0 && ill_formed != nullptr) *ill_formed = true;
    if (!copying) {
      out.clear();
      out.reserve(text.size() + text.size() / 8);
      copying = true;
    }
    out.append(text.substr(kept, i - kept));
    out.append(Replacement(text.data() + i, length));
    i += static_cast<std::size_t>(length > 0 ? length : -length);
    kept = i;
  }
  if (!copying) return text;
  out.append(text.substr(kept));
  return out;
}

}  // namespace plaindoc
