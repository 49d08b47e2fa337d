#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/ini_text.h"

namespace plaindoc {

// One key's new value, for writing several keys at once.
struct ProfileEntry {
  std::string_view key;
  std::string value;
};

// An INI file read and written the way the system's profile functions do: sections
// and keys found regardless of letter case, spaces around keys and values trimmed,
// one pair of matching quotes stripped, ";" lines skipped. A write keeps every line
// it does not change and replaces the file atomically, so a failed save never
// leaves a damaged file. Knows nothing of what the keys mean.
class ProfileFile {
 public:
  // Only remembers the path; touches no file.
  explicit ProfileFile(std::string path) : path_(std::move(path)) {}

  // The key's value, cut to 1023 characters; `fallback` when the file, the section
  // or the key is missing. A key present with an empty value gives "".
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

  // The key's value read by ReadProfileInteger; `fallback` when it is missing,
  // empty or no number.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const;

  // Replaces the key's value, or adds the key at the end of its section (the section
  // at the end of the file), creating the file and its folder when needed. Raises
  // "Unable to write to <file name>" when the file cannot be written.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Writes the number's signed decimal form.
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  // Sets every entry as WriteString does, in order, in one replacement of the file:
  // either all of them are written or, raising as WriteString does, none.
  void WriteStrings(std::string_view section, const std::vector<ProfileEntry>& entries);

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The file's keys as they stood when it was read once, for reading many keys
// without reading the file for each. A file that cannot be read, or that is no
// regular file, reads as no file at all.
class ProfileSnapshot {
 public:
  explicit ProfileSnapshot(const std::string& path);

  // As ProfileFile's, from the text read.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const;

 private:
  IniText text_;
};

// A profile value as an integer: "0x" or "0X" in front stands for "$"; then the
// common integer rule (leading spaces, sign and decimal digits, or "$" and hex
// digits, nothing after). Nothing for any other text.
std::optional<std::int32_t> ReadProfileInteger(std::string_view text);

}  // namespace plaindoc
