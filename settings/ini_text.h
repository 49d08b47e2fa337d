#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plaindoc {

// The lines of an INI text, each kept byte for byte with its own line end, and the
// lookups that reading and writing share. Lines are views into the text as read;
// only lines that a Set adds or replaces are stored apart, so a large file costs
// one copy of its text and one small record per line.
class IniText {
 public:
  explicit IniText(std::string text);
  // The lines point into the object's own text.
  IniText(const IniText&) = delete;
  IniText& operator=(const IniText&) = delete;

  // The value of `key` in `section`, trimmed and unquoted; nothing when missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Sets `key` in `section` to `value`: in place when the key exists, else at the
  // end of the section, else in a new section at the end.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;

 private:
  struct Line {
    std::string_view text;  // without its line end
    std::string_view end;   // "\n", "\r\n" or "" for a last line without one
  };
  struct Range {
    std::size_t begin;  // the first line after the section's header
    std::size_t end;    // one past its last line
  };

  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;
  std::string_view NewLineEnd() const;
  std::string_view Stored(std::string text);

  std::string text_;
  std::deque<std::string> added_;  // texts of added or replaced lines; a deque never moves them
  std::vector<Line> lines_;
};

}  // namespace plaindoc
