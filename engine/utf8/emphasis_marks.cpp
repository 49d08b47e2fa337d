// The UTF-8 mode's emphasis marks: "*" and "_" stand around a word or words,
// never inside one, so that "stakind<i>N</i>" reads "stakindN". A mark that would
// touch a letter or digit on its outer side is left out, and so is its partner.
// Preformatted text has none: in code they read as code and move the tab stops;
// nor has a superscript or subscript, whose marks would read as part of it.
#include <algorithm>
#include <cstring>

#include "engine/converter.h"
#include "engine/scanner/ascii.h"

namespace plaindoc {

namespace {

// How far ahead an opening tag looks for its end tag: emphasis inside a word is
// short.
constexpr Pos kEmphasisReach = 256;

// Letters and digits, and every byte of a character beyond ASCII.
bool IsWordByte(char c) {
  return IsAsciiDigit(c) || IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

void Converter::AppendEmphasis(std::string_view mark, std::string_view TagText, Pos TagEnd) {
  if (!TagText.starts_with('/')) {
    const auto name_end = std::ranges::find_if(TagText, EndsElementName);
    const std::string_view name(TagText.begin(), name_end);
    const bool kept = !state_.InPre && !InScript() && !text_.emphasis.Full() && !WordBefore() &&
                      !WordAfterEndTag(name, TagEnd + 1);
    text_.emphasis.Push(kept ? WriteOpeningMark(mark) : OpenMark{});
  } else if (const std::optional<OpenMark> open = text_.emphasis.Pop(TextMarks::kNone)) {
    if (!CloseBeforeTarget(*open, mark)) CloseMark(*open, mark);
  } else if (!state_.InPre && !(WordBefore() && WordAt(TagEnd + 1))) {
    state_.CurrentLine += mark;  // an end tag without its start tag
  }
}

// Whether the text from `p` on, end tags that directly follow aside (of the
// elements that enclose this one), starts with a letter or digit.
bool Converter::WordAt(Pos p) const {
  for (int tags = 0; p + 2 < size_ && data_[p] == '<' && tags < 8; ++tags) {
    if (data_[p + 1] != '/' || !IsAsciiLetter(data_[p + 2])) break;
    const Pos end = FindTagEnd(p + 1);
    if (end < 0) return false;
    p = end + 1;
  }
  return p < size_ && IsWordByte(data_[p]);
}

bool Converter::WordBefore() {
  const std::string& text = TextSoFar();
  return !text.empty() && IsWordByte(text.back());
}

// Whether the end tag of `name` that follows `from` closely has a letter or digit
// right after it.
bool Converter::WordAfterEndTag(std::string_view name, Pos from) const {
  const Pos reach = std::min(size_, from + kEmphasisReach);
  const Pos last = reach - 3 - static_cast<Pos>(name.size());  // the last "<" that may start it
  for (Pos c = from; c <= last; ++c) {
    const void* found = std::memchr(data_ + c, '<', static_cast<std::size_t>(last - c + 1));
    if (found == nullptr) break;
    c = static_cast<Pos>(static_cast<const char*>(found) - data_);
    if (data_[c + 1] != '/') continue;
    if (!NameAt(c + 2, name)) continue;
    const Pos end = FindTagEnd(c + 2 + static_cast<Pos>(name.size()));
    return end >= 0 && WordAt(end + 1);
  }
  return false;
}

}  // namespace plaindoc
