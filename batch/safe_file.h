#pragma once

#include <sys/types.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Writes whole files safely, for every output and the settings file. The new bytes
// go into a file beside the target that takes its place only once complete, so the
// old file stays whole on any failure and nobody ever sees half a file:
// - where the file system has unnamed files (O_TMPFILE) the new file has no name
//   while it is written. A new target is then named in one step; a replacement is
//   first linked under a hidden name beside the target, ".NAME.plaindoc-N" (N a
//   digit below 4), and renamed over it;
// - elsewhere (no O_TMPFILE, or no /proc to name such a file with) the new file is
//   written under that hidden name from the start;
// - a failure, or SIGINT, SIGTERM or another signal given to EndWritesOnSignals,
//   removes the hidden name. kill -9 (or a crash) can leave one file under it:
//   with unnamed files only when it comes between the link and the rename, and
//   then the whole new file; elsewhere the new file as far as it was written. The
//   next write of that target removes it, so no more than four ever stay beside
//   one target. Only such a leftover is removed: a regular file with one link that
//   no write in progress holds locked, never a link or another file;
// - a symbolic link at the target's name is never written through: it is refused,
//   as are a folder, a named pipe, a socket, a device, a file without any write
//   permission bit (read-only, also for root) and the file the bytes were read
//   from. None of them is opened;
// - a new file gets the mode the system gives it (0666 less the process's umask,
//   or the folder's default ACL); a replacement keeps the mode and, where allowed,
//   the owner of the file it replaces;
// - the new file is flushed to disk before it takes the target's place only when
//   the caller asks (the settings, which cannot be made again); outputs can be
//   made again from their inputs and are left to the system's own flushing.

namespace plaindoc {

// Which file a file is, wherever it is named from.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};

struct SafeWriteOptions {
  // The file the bytes come from: never replaced by them.
  std::optional<FileIdentity> input;
  // Flush the new file to disk before it replaces the target.
  bool durable = false;
};

// Why a safe write failed: at making the new file, or at writing it. `reason` is
// the system's (e.g. "No space left on device").
class SafeWriteError : public std::runtime_error {
 public:
  enum class Stage { kCreate, kWrite };
  SafeWriteError(Stage stage, std::string reason)
      : std::runtime_error(reason), stage_(stage), reason_(std::move(reason)) {}
  Stage stage() const { return stage_; }
  const std::string& reason() const { return reason_; }

 private:
  Stage stage_;
  std::string reason_;
};

// Makes `path` a file holding the pieces, one after the other. Raises SafeWriteError.
void WriteFileSafely(const std::string& path, const std::vector<std::string_view>& pieces,
                     const SafeWriteOptions& options = {});

// The new file while it is being written. Write raises SafeWriteError.
class NewFile {
 public:
  explicit NewFile(int fd) : fd_(fd) {}
  void Write(std::string_view bytes) const;

 private:
  int fd_;
};

// Makes `path` a file holding what `fill` writes into it, as it makes the bytes, so
// that they need not be held whole. When `fill` returns false or raises, nothing is
// put in place and the old file stays as it was. Returns what `fill` returned.
// Raises SafeWriteError.
bool WriteFileSafely(const std::string& path, const std::function<bool(const NewFile&)>& fill,
                     const SafeWriteOptions& options = {});

// Removes the hidden files of writes in progress and ends the process with status
// 128 + the signal's number when one of `signal_numbers` arrives.
void EndWritesOnSignals(std::initializer_list<int> signal_numbers);

}  // namespace plaindoc
