/*
 * Splits an INI text into line records that point into it, finds and changes keys through those
 * records, and puts the text back together. The constructor sorts each line once into header, key
 * or other; Find and Set then both go through FindSection and FindKey, which compare the recorded
 * names. Set leaves the text as read untouched: it stores the new line apart and replaces or
 * inserts a record. Pieces walks the records in order, so their order is the order of the output.
 */
#include "settings/ini_text.h"

#include <algorithm>
#include <utility>

namespace plaindoc {

namespace {

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Whatever follows the bracket is ignored: "[ Main ] x" names "Main". "[]" still counts as a
  // header, with an empty name.
  return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && line.front() == ';';
}

// The key of a "key=value" line; nothing for comments and lines without "=".
std::optional<std::string_view> KeyOf(std::string_view line) {
  if (IsComment(line)) return std::nullopt;
  // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, equals));
}

// Needs a line that holds "=", which Find ensures by passing key lines only. Trimming comes before
// unquoting, so blanks inside quotes survive. The size check keeps a lone quote from being taken
// as its own partner.
std::string_view ValueOf(std::string_view line) {
  std::string_view value = Trim(line.substr(line.find('=') + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

// The header test comes first, so "[a]=b" opens a section, while "[a=b", without a closing
// bracket, is a key named "[a".
IniText::Line IniText::Classified(std::string_view text, End end, bool as_read) {
  Line line{text.data(), static_cast<std::uint32_t>(text.size()), 0, 0, Kind::kOther, end, as_read};
  std::optional<std::string_view> name = SectionName(text);
  if (name) {
    line.kind = Kind::kHeader;
  } else if ((name = KeyOf(text))) {
    line.kind = Kind::kKey;
  }
  if (name) {
    line.name_offset = static_cast<std::uint32_t>(name->data() - text.data());
    line.name_size = static_cast<std::uint32_t>(name->size());
  }
  return line;
}

IniText::IniText(std::string text) : text_(std::move(text)) {
  if (text_.size() >= UINT32_MAX) text_.clear();
  std::string_view rest = text_;
  lines_.reserve(static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1);
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    // Without a line feed, substr takes all that is left. "a\nb" gives two lines and "a\n" only
    // one, as nothing remains after its end.
    std::string_view line = rest.substr(0, lf);
    End end = End::kNone;
    if (lf != std::string_view::npos) {
      end = End::kLf;
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
        end = End::kCrLf;
      }
    }
    lines_.push_back(Classified(line, end, true));
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
  }
}

// A last line that gains a line end, which the text read does not hold.
IniText::Line IniText::WithEnd(Line line, End end) {
  // The mark must go too: Pieces would otherwise take the end from the bytes behind the line in
  // text_, where there is none.
  line.end = end;
  line.as_read = false;
  return line;
}

std::string_view IniText::Stored(std::string text) {
  // The view must outlive later calls. A short string may keep its characters inside the string
  // object, so a container that moved its elements would leave earlier views dangling.
  return added_.emplace_back(std::move(text));
}

std::optional<IniText::Range> IniText::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The first section of that name wins; a later one with the same name is not searched.
    if (lines_[i].kind != Kind::kHeader || !SameName(lines_[i].Name(), section)) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && lines_[end].kind != Kind::kHeader) ++end;
    return Range{i + 1, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(const Range& range, std::string_view key) const {
  for (std::size_t i = range.begin; i < range.end; ++i) {
    if (lines_[i].kind == Kind::kKey && SameName(lines_[i].Name(), key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniText::Find(std::string_view section, std::string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto line = FindKey(*range, key);
  if (!line) return std::nullopt;
  return std::string(ValueOf(lines_[*line].Text()));
}

// New lines follow the file's own line ends; a new file gets the system's.
IniText::End IniText::NewLineEnd() const {
  for (const Line& line : lines_) {
    if (line.end != End::kNone) return line.end;
  }
  return End::kLf;
}

void IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string text(key);
  text.append("=").append(value);
  // The entry is written as "key=value" with the caller's spelling of the key, so replacing "Name
  // = 1" through the key "name" drops the old spelling and spacing.
  const std::string_view entry = Stored(std::move(text));
  const End end = NewLineEnd();
  const auto range = FindSection(section);
  if (range) {
    if (const auto line = FindKey(*range, key)) {
      lines_[*line] = Classified(entry, lines_[*line].end);
      return;
    }
    // After the section's last line that is not blank, so that a blank line before
    // the next section stays where it is.
    std::size_t at = range->end;
    while (at > range->begin && Trim(lines_[at - 1].Text()).empty()) --at;
    // The header precedes range->begin, so at - 1 is valid even in an empty section. A last line
    // without an end gets one here, or the new entry would run on from it.
    if (lines_[at - 1].end == End::kNone) lines_[at - 1] = WithEnd(lines_[at - 1], end);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Classified(entry, end));
    return;
  }
  if (!lines_.empty() && lines_.back().end == End::kNone)
    lines_.back() = WithEnd(lines_.back(), end);
  std::string header = "[";
  header.append(section).append("]");
  // Recorded as a header like any line read, so the next Set for this section finds it and adds
  // its key below.
  lines_.push_back(Classified(Stored(std::move(header)), end));
  lines_.push_back(Classified(entry, end));
}

std::vector<std::string_view> IniText::Pieces() const {
  // Indexed by the value of End, so the order must match that enum.
  static constexpr std::string_view kEnds[] = {"", "\n", "\r\n"};
  std::vector<std::string_view> pieces;
  bool last_as_read = false;
  for (const Line& line : lines_) {
    const std::string_view end = kEnds[static_cast<int>(line.end)];
    // Only two neighbouring lines as read can share a piece. This also keeps pieces.back() from
    // being called while there are no pieces.
    const bool joins = last_as_read && line.as_read;
    last_as_read = line.as_read;
    if (!line.as_read) {
      pieces.push_back(line.Text());
      if (!end.empty()) pieces.push_back(end);
      continue;
    }
    const std::string_view whole(line.text, line.size + end.size());
    // With "a=1\nb=2\nc=3\n" and b set to 9, the pieces are "a=1\n", "b=9", "\n" and "c=3\n";
    // unchanged, the three lines grow into one piece.
    if (joins && pieces.back().data() + pieces.back().size() == whole.data()) {
      pieces.back() = std::string_view(pieces.back().data(), pieces.back().size() + whole.size());
    } else {
      pieces.push_back(whole);
    }
  }
  return pieces;
}

std::string IniText::Text() const {
  std::string text;
  for (const std::string_view piece : Pieces()) text += piece;
  return text;
}

}  // namespace plaindoc
