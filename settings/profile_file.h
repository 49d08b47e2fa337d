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

// An INI file written the way the system's profile functions write it: sections and
// keys found regardless of letter case, every line it does not change kept, and the
// file replaced atomically, so a failed save never leaves a damaged file. Read
// through ProfileSnapshot. Knows nothing of what the keys mean.
class ProfileFile {
 public:
  // Only remembers the path; touches no file.
  explicit ProfileFile(std::string path) : path_(std::move(path)) {}

  // Sets each entry in order, in one replacement of the file: its value replaced
  // in place, or the key added at the end of its section (the section at the end
  // of the file), creating the file and its folder when needed. Either all of them
  // are written or, raising "Unable to write to <file name>", none.
  void WriteStrings(std::string_view section, const std::vector<ProfileEntry>& entries);

 private:
  std::string path_;
};

// The file's keys as they stood when it was read once, read as the system's
// profile functions read them: sections and keys found regardless of letter case,
// spaces around keys and values trimmed, one pair of matching quotes stripped, ";"
// lines skipped. A file that cannot be read, or that is no regular file, reads as
// no file at all.
class ProfileSnapshot {
 public:
  explicit ProfileSnapshot(const std::string& path);

  // The key's value, cut to 1023 characters; `fallback` when the file, the section
  // or the key is missing. A key present with an empty value gives "".
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

  // The key's value read by ReadProfileInteger; `fallback` when it is missing,
  // empty or no number.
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
