#include "settings/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "batch/errors.h"
#include "batch/safe_file.h"
#include "engine/integer_text.h"
#include "settings/ini_text.h"

namespace plaindoc {

namespace {

constexpr std::size_t kLongestValue = 1023;

// The file's text; empty when there is no file; nothing when there is one that is
// no regular file or cannot be read. Opened without waiting, so that a pipe of that
// name cannot hold the program up.
std::optional<std::string> ReadExisting(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
  std::optional<std::string> text;
  struct stat st {};
  // The lines of a text of 4 GiB or more could not be told apart: no settings file
  // is that large, so it counts as one that cannot be read.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < UINT32_MAX) {
    // The size is a hint: a file that grows or shrinks meanwhile is read to its end.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
      if (used == bytes.size()) bytes.resize(bytes.size() * 2);
      const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) {
        bytes.resize(used);
        text = std::move(bytes);
      }
      if (n <= 0) break;
      used += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return text;
}

// For reading, a file that cannot be read counts as no file, as for the profile
// functions, which report no read errors.
std::string ReadText(const std::string& path) {
  return ReadExisting(path).value_or("");
}

// The file that a write really replaces: a link's target, so that a settings file
// linked from elsewhere (as kept by a dotfile manager) stays linked. The settings
// folder is the user's own, where nobody else can plant a link.
std::string RealTarget(const std::string& path) {
  std::error_code error;
  const auto target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
}

}  // namespace

std::optional<std::int32_t> ReadProfileInteger(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::string hex = "$";
    hex += text.substr(2);
    return ParseInteger(hex);
  }
  return ParseInteger(text);
}

ProfileSnapshot::ProfileSnapshot(const std::string& path) : text_(ReadText(path)) {}

std::string ProfileSnapshot::ReadString(std::string_view section, std::string_view key,
                                        std::string_view fallback) const {
  const auto value = text_.Find(section, key);
  if (!value) return std::string(fallback.substr(0, kLongestValue));
  return value->substr(0, kLongestValue);
}

std::int32_t ProfileSnapshot::ReadInteger(std::string_view section, std::string_view key,
                                          std::int32_t fallback) const {
  return ReadProfileInteger(ReadString(section, key, "")).value_or(fallback);
}

void ProfileFile::WriteStrings(std::string_view section, const std::vector<ProfileEntry>& entries) {
  const std::string target = RealTarget(path_);
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
  const auto refused = [this] {
    return PlaindocError("Unable to write to " + std::filesystem::path(path_).filename().string());
  };
  // A file that is there but cannot be read is not replaced: its lines would be lost.
  std::optional<std::string> old_text = ReadExisting(target);
  if (!old_text) throw refused();
  IniText text(std::move(*old_text));
  for (const ProfileEntry& entry : entries) text.Set(section, entry.key, entry.value);
  // The settings cannot be made again: flushed to disk before they replace the old.
  try {
    WriteFileSafely(target, text.Pieces(), {.input = std::nullopt, .durable = true});
  } catch (const SafeWriteError&) {
    throw refused();
  }
}

}  // namespace plaindoc
