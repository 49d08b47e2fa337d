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
  return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && line.front() == ';';
}

// The key of a "key=value" line; nothing for comments and lines without "=".
std::optional<std::string_view> KeyOf(std::string_view line) {
  if (IsComment(line)) return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, equals));
}

std::string_view ValueOf(std::string_view line) {
  std::string_view value = Trim(line.substr(line.find('=') + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

IniText::IniText(std::string text) : text_(std::move(text)) {
  std::string_view rest = text_;
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    std::string_view end;
    if (lf != std::string_view::npos) {
      end = rest.substr(lf, 1);
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
        end = rest.substr(lf - 1, 2);
      }
    }
    lines_.push_back({line, end});
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
  }
}

std::string_view IniText::Stored(std::string text) {
  return added_.emplace_back(std::move(text));
}

std::optional<IniText::Range> IniText::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].text);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && !SectionName(lines_[end].text)) ++end;
    return Range{i + 1, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(const Range& range, std::string_view key) const {
  for (std::size_t i = range.begin; i < range.end; ++i) {
    const auto name = KeyOf(lines_[i].text);
    if (name && SameName(*name, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniText::Find(std::string_view section, std::string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto line = FindKey(*range, key);
  if (!line) return std::nullopt;
  return std::string(ValueOf(lines_[*line].text));
}

// New lines follow the file's own line ends; a new file gets the system's.
std::string_view IniText::NewLineEnd() const {
  for (const Line& line : lines_) {
    if (!line.end.empty()) return line.end;
  }
  return "\n";
}

void IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view entry = Stored(std::string(key) + "=" + std::string(value));
  const std::string_view end = NewLineEnd();
  const auto range = FindSection(section);
  if (range) {
    if (const auto line = FindKey(*range, key)) {
      lines_[*line].text = entry;
      return;
    }
    // After the section's last line that is not blank, so that a blank line before
    // the next section stays where it is.
    std::size_t at = range->end;
    while (at > range->begin && Trim(lines_[at - 1].text).empty()) --at;
    if (lines_[at - 1].end.empty()) lines_[at - 1].end = end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{entry, end});
    return;
  }
  if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = end;
  lines_.push_back({Stored("[" + std::string(section) + "]"), end});
  lines_.push_back({entry, end});
}

std::string IniText::Text() const {
  std::size_t size = 0;
  for (const Line& line : lines_) size += line.text.size() + line.end.size();
  std::string text;
  text.reserve(size);
  for (const Line& line : lines_) {
    text += line.text;
    text += line.end;
  }
  return text;
}

}  // namespace plaindoc
