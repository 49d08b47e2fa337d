#include "batch/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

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

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// The process's file creation mask, read without changing it (umask() would, for a
// moment, for every thread).
mode_t CreationMask() {
  static const mode_t mask = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("Umask:"))
        return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return static_cast<mode_t>(022);
  }();
  return mask;
}

// A hidden name for the new file beside `name`: "." + name + "." + six random letters.
std::string HiddenName(const std::string& name) {
  static thread_local std::minstd_rand random(std::random_device{}());
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string hidden(1, '.');
  hidden.append(name, 0, 200);
  hidden += '.';
  for (int i = 0; i < 6; ++i) hidden += kLetters[random() % (sizeof kLetters - 1)];
  return hidden;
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

// Writes a device or a pipe as it is; there is no file to replace.
bool WriteInPlace(const std::string& path, const std::function<bool(const NewFile&)>& fill) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) Fail(SafeWriteError::Stage::kCreate, errno);
  const bool filled = fill(NewFile(fd.get()));
  if (::close(fd.release()) != 0) Fail(SafeWriteError::Stage::kWrite, errno);
  return filled;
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
    if (!S_ISREG(old.st_mode)) return WriteInPlace(path, fill);
    if ((old.st_mode & 0222) == 0) Fail(Stage::kCreate, EACCES);
  }

  // The new file: unnamed where the file system allows, else under a hidden name.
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
    for (int attempt = 0; fd.get() < 0 && attempt < 100; ++attempt) {
      // Known to the signal handler only once it is ours: it never removes another's.
      hidden = HiddenName(name);
      int error = 0;
      {
        const NameMaking making;
        fd.reset(
            ::openat(dir.get(), hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        error = errno;
        if (fd.get() >= 0) pending_name.emplace(dir.get(), hidden);
      }
      if (fd.get() < 0 && error != EEXIST) Fail(Stage::kCreate, error);
    }
    if (fd.get() < 0) Fail(Stage::kCreate, EEXIST);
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
    // An unnamed file was made with the mode less the umask: often just the mode.
    if (!unnamed || (mode & CreationMask()) != 0) ::fchmod(fd.get(), mode);
  } else if (!unnamed) {
    ::fchmod(fd.get(), 0666 & ~CreationMask());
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
    for (int attempt = 0; hidden.empty() && attempt < 100; ++attempt) {
      std::string candidate = HiddenName(name);
      int error = 0;
      {
        const NameMaking making;
        if (LinkUnnamed(fd.get(), dir.get(), candidate.c_str()) == 0) {
          hidden = std::move(candidate);
          pending_name.emplace(dir.get(), hidden);
        } else {
          error = errno;
        }
      }
      if (hidden.empty() && error != EEXIST) Fail(Stage::kCreate, error);
    }
    if (hidden.empty()) Fail(Stage::kCreate, EEXIST);
  }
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
