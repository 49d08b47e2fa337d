#pragma once

#include <cstddef>
#include <cstdint>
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
  // A text of 4 GiB or more is taken as empty.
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
  // The same text in pieces, without copying it: the lines kept as read come as one
  // piece per run of them.
  std::vector<std::string_view> Pieces() const;

 private:
  enum class Kind : std::uint8_t { kOther, kHeader, kKey };
  enum class End : std::uint8_t { kNone, kLf, kCrLf };
  // One line in 24 bytes: a large file has a million of them.
  struct Line {
    const char* text;  // without its line end
    std::uint32_t size;
    // What the line is, read once: lookups then compare names only. The name is
    // the section's or the key's, trimmed, at an offset into the text.
    std::uint32_t name_offset;
    std::uint32_t name_size;
    Kind kind;
    End end;
    bool as_read;  // the text as read, followed there by this line end
    std::string_view Text() const { return {text, size}; }
    std::string_view Name() const { return {text + name_offset, name_size}; }
  };
  static Line Classified(std::string_view text, End end, bool as_read = false);
  static Line WithEnd(Line line, End end);
  struct Range {
    std::size_t begin;  // the first line after the section's header
    std::size_t end;    // one past its last line
  };

  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;
  End NewLineEnd() const;
  std::string_view Stored(std::string text);

  std::string text_;
  std::deque<std::string> added_;  // texts of added or replaced lines; a deque never moves them
  std::vector<Line> lines_;
};

}  // namespace plaindoc
