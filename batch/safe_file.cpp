#include "batch/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "batch/descriptor.h"
#include "batch/hidden_names.h"

namespace plaindoc {

namespace {

std::string Reason(int err) {
  return std::strerror(err);
}

[[noreturn]] void Fail(SafeWriteError::Stage stage, int err) {
  throw SafeWriteError(stage, Reason(err));
}

// Hidden names of files being written, for the signal handler to remove. A fixed
// table, so that the handler needs nothing but atomic reads and unlinkat.
constexpr std::size_t kSlots = 256;
struct PendingSlot {
  std::atomic<bool> used{false};
  std::atomic<bool> named{false};
  int dir = -1;
  char name[256] = {};
};
std::array<PendingSlot, kSlots> pending;

// A hidden name beside the target, known to the signal handler while it lives.
class PendingName {
 public:
  PendingName(int dir, const std::string& name) {
    for (PendingSlot& slot : pending) {
      bool expected = false;
      if (slot.used.compare_exchange_strong(expected, true)) {
        slot_ = &slot;
        break;
      }
    }
    if (slot_ == nullptr || name.size() >= sizeof slot_->name) return;
    slot_->dir = dir;
    std::memcpy(slot_->name, name.c_str(), name.size() + 1);
    slot_->named.store(true);
  }
  ~PendingName() { Release(); }
  PendingName(const PendingName&) = delete;
  PendingName& operator=(const PendingName&) = delete;

  // The name is no longer the handler's business (renamed, or removed).
  void Release() {
    if (slot_ == nullptr) return;
    slot_->named.store(false);
    slot_->used.store(false);
    slot_ = nullptr;
  }

 private:
  PendingSlot* slot_ = nullptr;
};

// While a hidden name is being made and registered, the signal handler waits: a
// file made but not yet registered would be left behind. The thread making the
// name blocks the signals meanwhile, so that the handler never waits on itself.
sigset_t ending_signals;  // those of EndWritesOnSignals
std::atomic_flag making_name = ATOMIC_FLAG_INIT;

class NameMaking {
 public:
  NameMaking() {
    ::pthread_sigmask(SIG_BLOCK, &ending_signals, &before_);
    while (making_name.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~NameMaking() {
    making_name.clear(std::memory_order_release);
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  NameMaking(const NameMaking&) = delete;
  NameMaking& operator=(const NameMaking&) = delete;

 private:
  sigset_t before_;
};

void RemovePendingAndExit(int signal) {
  while (making_name.test_and_set(std::memory_order_acquire)) {
  }
  for (PendingSlot& slot : pending) {
    if (slot.named.load()) ::unlinkat(slot.dir, slot.name, 0);
  }
  ::_exit(128 + signal);
}

// Gives the unnamed file `fd` the name `name` in `dir`: directly where the process
// may (it takes a privilege), else through the file's entry in /proc.
int LinkUnnamed(int fd, int dir, const char* name) {
  static std::atomic<bool> direct{true};
  if (direct.load(std::memory_order_relaxed)) {
    if (::linkat(fd, "", dir, name, AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM) return -1;
    direct.store(false, std::memory_order_relaxed);
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), dir, name, AT_SYMLINK_FOLLOW);
}

// Why a file of this kind is no target: opening a pipe waits for a reader, and a
// device or a socket is no file to replace.
const char* NotARegularFile(mode_t mode) {
  if (S_ISFIFO(mode)) return "Is a named pipe";
  if (S_ISSOCK(mode)) return "Is a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device";
  return "Is not a regular file";
}

bool StillNamed(int dir, const std::string& name, int fd) {
  struct stat named {};
  struct stat opened {};
  return ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

// Makes the new file under the first free hidden name beside `name`, held as a write
// in progress and known to the signal handler, and returns that name.
std::string CreateHidden(int dir, const std::string& name, mode_t mode, Descriptor& fd,
                         std::optional<PendingName>& pending_name) {
  for (int slot = 0; slot < kHiddenNames; ++slot) {
    const std::string hidden = HiddenName(name, slot);
    // A few times, in case another process clears the new file as a leftover before
    // it is held.
    for (int attempt = 0; attempt < 3; ++attempt) {
      int error = 0;
      {
        const NameMaking making;
        fd.reset(::openat(dir, hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        error = errno;
        if (fd.get() >= 0) pending_name.emplace(dir, hidden);
      }
      if (fd.get() < 0 && error == EEXIST) break;
      if (fd.get() < 0) Fail(SafeWriteError::Stage::kCreate, error);
      if (HoldAsInProgress(fd.get()) && StillNamed(dir, hidden, fd.get())) return hidden;
      pending_name.reset();  // the other process removes it
      fd.reset();
    }
  }
  Fail(SafeWriteError::Stage::kCreate, EEXIST);
}

// Names the unnamed file `fd` under the first free hidden name beside `name`, held as
// a write in progress before it has a name, and returns that name.
std::string LinkHidden(int dir, const std::string& name, int fd,
                       std::optional<PendingName>& pending_name) {
  HoldAsInProgress(fd);
  for (int slot = 0; slot < kHiddenNames; ++slot) {
    std::string hidden = HiddenName(name, slot);
    int error = 0;
    {
      const NameMaking making;
      if (LinkUnnamed(fd, dir, hidden.c_str()) == 0) {
        pending_name.emplace(dir, hidden);
        return hidden;
      }
      error = errno;
    }
    if (error != EEXIST) Fail(SafeWriteError::Stage::kCreate, error);
  }
  Fail(SafeWriteError::Stage::kCreate, EEXIST);
}

}  // namespace

void NewFile::Write(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(SafeWriteError::Stage::kWrite, errno);
    if (n == 0) Fail(SafeWriteError::Stage::kWrite, ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void WriteFileSafely(const std::string& path, const std::vector<std::string_view>& pieces,
                     const SafeWriteOptions& options) {
  WriteFileSafely(
      path,
      [&](const NewFile& file) {
        for (const std::string_view piece : pieces) file.Write(piece);
        return true;
      },
      options);
}

bool WriteFileSafely(const std::string& path, const std::function<bool(const NewFile&)>& fill,
                     const SafeWriteOptions& options) {
  using Stage = SafeWriteError::Stage;
  const std::size_t slash = path.rfind('/');
  const std::string dir_path = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) Fail(Stage::kCreate, EISDIR);

  Descriptor dir(::open(dir_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) Fail(Stage::kCreate, errno);
  struct stat old {};
  const bool exists = ::fstatat(dir.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) Fail(Stage::kCreate, errno);
  if (exists) {
    if (S_ISLNK(old.st_mode)) throw SafeWriteError(Stage::kCreate, "Is a symbolic link");
    if (S_ISDIR(old.st_mode)) Fail(Stage::kCreate, EISDIR);
    if (options.input && *options.input == FileIdentity{old.st_dev, old.st_ino}) {
      throw SafeWriteError(Stage::kCreate, "Is the input file");
    }
    if (!S_ISREG(old.st_mode)) throw SafeWriteError(Stage::kCreate, NotARegularFile(old.st_mode));
    if ((old.st_mode & 0222) == 0) Fail(Stage::kCreate, EACCES);
  }
  // What a killed write of this target left behind goes before anything else is made.
  for (int slot = 0; slot < kHiddenNames; ++slot) ClearLeftover(dir.get(), HiddenName(name, slot));

  // The new file: unnamed where the file system allows, else under a hidden name. A
  // new file takes its mode from the system (0666 less the umask, or the folder's
  // default ACL); a replacement is given the old file's below.
  const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
  // An unnamed file is named through /proc, which a chroot may lack.
  static const bool can_name_unnamed = ::access("/proc/self/fd", X_OK) == 0;
  Descriptor fd(can_name_unnamed ? ::openat(dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
                                 : -1);
  std::optional<PendingName> pending_name;
  std::string hidden;
  if (fd.get() < 0) {
    if (can_name_unnamed && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      Fail(Stage::kCreate, errno);
    }
    // A replacement stays private until it has the old file's mode.
    hidden = CreateHidden(dir.get(), name, exists ? 0600 : 0666, fd, pending_name);
  }
  const bool unnamed = hidden.empty();
  // Removes the hidden name on any failure.
  struct RemoveUnlessDone {
    int dir;
    const std::string& name;
    bool done = false;
    ~RemoveUnlessDone() {
      if (!done && !name.empty()) ::unlinkat(dir, name.c_str(), 0);
    }
  } remove_hidden{dir.get(), hidden};

  if (exists) {
    // The owner first: changing it clears the set-id bits, which the mode then restores.
    static const uid_t user = ::geteuid();
    static const gid_t group = ::getegid();
    if (old.st_uid != user || old.st_gid != group) {
      [[maybe_unused]] const int ignored = ::fchown(fd.get(), old.st_uid, old.st_gid);
    }
    ::fchmod(fd.get(), mode);
  }
  if (!fill(NewFile(fd.get()))) return false;
  if (options.durable && ::fsync(fd.get()) != 0) Fail(Stage::kWrite, errno);

  if (unnamed) {
    // A new file is named in one step; a replacement needs a name of its own first.
    if (!exists && LinkUnnamed(fd.get(), dir.get(), name.c_str()) == 0) {
      if (::close(fd.release()) != 0) Fail(Stage::kWrite, errno);
      return true;
    }
    if (!exists && errno != EEXIST) Fail(Stage::kCreate, errno);
    hidden = LinkHidden(dir.get(), name, fd.get(), pending_name);
  }
  // The hold outlives the descriptor, whose closing may still report a failed write.
  const Descriptor hold(::dup(fd.get()));
  if (::close(fd.release()) != 0) Fail(Stage::kWrite, errno);
  if (::renameat(dir.get(), hidden.c_str(), dir.get(), name.c_str()) != 0) {
    Fail(Stage::kCreate, errno);
  }
  remove_hidden.done = true;
  return true;
}

void EndWritesOnSignals(std::initializer_list<int> signal_numbers) {
  struct sigaction action {};
  action.sa_handler = RemovePendingAndExit;
  sigemptyset(&action.sa_mask);
  for (const int signal : signal_numbers) sigaddset(&action.sa_mask, signal);
  ending_signals = action.sa_mask;
  for (const int signal : signal_numbers) ::sigaction(signal, &action, nullptr);
}

}  // namespace plaindoc
