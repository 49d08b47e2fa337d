// The UTF-8 mode's rules for whole elements, tried before the tag rules: blocks end
// the line, "th" separates like "td", comments end at "-->", and the content of
// script, style and template elements is dropped. The 8-bit mode has none of them.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/ascii.h"
#include "engine/converter.h"
#include "engine/tag_table.h"

namespace plaindoc {

namespace {

static_assert(std::ranges::is_sorted(kElementRules, {}, &ElementRule::name));
static_assert(std::ranges::all_of(kElementRules, [](const ElementRule& rule) {
  return rule.name.size() <= kLongestElementName;
}));

bool EndsElementName(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/' || c == '>';
}

const ElementRule* FindElementRule(std::string_view name) {
  const auto rule = std::ranges::lower_bound(kElementRules, name, {}, &ElementRule::name);
  return rule != kElementRules.end() && rule->name == name ? &*rule : nullptr;
}

// Whether `name` (lower case) stands at `at`, in any letter case, followed by a
// byte that ends a name or by the end of the data.
bool NameAt(const char* data, Pos at, Pos size, std::string_view name) {
  if (at + static_cast<Pos>(name.size()) > size) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (LowerAscii(data[at + static_cast<Pos>(i)]) != name[i]) return false;
  }
  const Pos after = at + static_cast<Pos>(name.size());
  return after == size || EndsElementName(data[after]);
}

}  // namespace

Pos Converter::ApplyElementRules(std::string_view RawTagText, Pos p, Pos TagEnd) {
  if (RawTagText.starts_with("!--")) return CommentEnd(p);
  const bool closing = RawTagText.starts_with('/');
  std::array<char, kLongestElementName> lowered;
  std::size_t size = 0;
  for (std::size_t i = closing ? 1 : 0; i < RawTagText.size() && !EndsElementName(RawTagText[i]);
       ++i) {
    if (size == lowered.size()) return -1;  // longer than any name of the rules
    lowered[size++] = LowerAscii(RawTagText[i]);
  }
  const ElementRule* rule = FindElementRule({lowered.data(), size});
  if (rule == nullptr) return -1;
  switch (rule->action) {
    case ElementAction::kEndLine:
      EndBlock();
      break;
    case ElementAction::kCellGap:
      state_.CurrentLine += "  ";
      break;
    case ElementAction::kSkipContent:
      if (!closing) return RawTextEnd(rule->name, TagEnd + 1);
      break;
  }
  return TagEnd;
}

// The pending text is written as a line of its own unless it is blank; blanks that
// follow collapse into the block's edge.
void Converter::EndBlock() {
  std::string& line = state_.CurrentLine;
  if (line.find_first_not_of(' ') != std::string::npos) {
    FlushCurrentLine();
  } else {
    line.clear();
  }
  state_.LastWasSpace = true;
}

// A comment opened at p ends at the first "-->" after its "<!" ("<!-->" is a whole
// comment); one that is never closed runs to the end of the data.
Pos Converter::CommentEnd(Pos p) const {
  const std::string_view rest(data_ + p + 2, static_cast<std::size_t>(size_ - p - 2));
  const std::size_t end = rest.find("-->");
  return end == std::string_view::npos ? size_ - 1 : p + 2 + static_cast<Pos>(end) + 2;
}

// The ">" of the end tag of the element `name` whose content starts at `from`; the
// last position of the data when it is not closed. Only template elements nest.
Pos Converter::RawTextEnd(std::string_view name, Pos from) const {
  const bool nests = name == "template";
  int depth = 0;
  for (Pos c = from; c < size_;) {
    const void* found = std::memchr(data_ + c, '<', static_cast<std::size_t>(size_ - c));
    if (found == nullptr) break;
    c = static_cast<Pos>(static_cast<const char*>(found) - data_);
    const bool closing = c + 1 < size_ && data_[c + 1] == '/';
    const Pos name_at = closing ? c + 2 : c + 1;
    if ((closing || nests) && NameAt(data_, name_at, size_, name)) {
      if (!closing) {
        ++depth;
      } else if (depth-- == 0) {
        const Pos end = FindTagEnd(name_at);
        return end < 0 ? size_ - 1 : end;
      }
    }
    ++c;
  }
  return size_ - 1;
}

}  // namespace plaindoc
