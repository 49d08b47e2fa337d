#include "batch/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include "batch/descriptor.h"
#include "batch/errors.h"
#include "batch/name_order.h"
#include "batch/output_path.h"
#include "batch/wildcard.h"

namespace plaindoc {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

enum class Kind { kFile, kFolder, kOther };

// A folder entry worth keeping: its name as the system holds it and as text.
struct Entry {
  std::string name;
  std::u16string text;
  Kind kind;
};

// The window's order: by the text, the bytes breaking ties.
bool EntryLess(const Entry& a, const Entry& b) {
  return FileNameLess(a.text, b.text) || (a.text == b.text && a.name < b.name);
}

class FolderWalk {
 public:
  FolderWalk(std::u16string mask, const FolderWalkVisitor& visitor)
      : mask_(std::move(mask)), visitor_(visitor) {}

  void WalkTop(const std::string& folder) {
    Descriptor top(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (top.get() < 0) {
      Fail(folder, errno);
      return;
    }
    Walk(std::move(top), folder);
  }

 private:
  // Walks the folder open as `here`, named `path`, and gives it back open, or closed
  // when it cannot be found again. Each subfolder is opened from its folder by its
  // own name and the folder again from it, so no level costs more than the one above
  // and no more than two folders are open at once, however deep the tree.
  Descriptor Walk(Descriptor here, const std::string& path) {
    struct stat self {};
    std::vector<Entry> entries;
    if (::fstat(here.get(), &self) != 0) {
      Fail(path, errno);
      return here;
    }
    if (!Read(here.get(), path, entries)) return here;
    std::sort(entries.begin(), entries.end(), EntryLess);
    for (const Entry& entry : entries) {
      const std::string entry_path = JoinPath(path, entry.name);
      if (entry.kind != Kind::kFolder) {
        visitor_.file(entry_path);
        continue;
      }
      // Nothing below could be opened by its path.
      if (entry_path.size() >= PATH_MAX) {
        Fail(entry_path, ENAMETOOLONG);
        continue;
      }
      Descriptor sub(::openat(here.get(), entry.name.c_str(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (sub.get() < 0) {
        Fail(entry_path, errno);
        continue;
      }
      here.reset();
      here = Parent(Walk(std::move(sub), entry_path), self, path);
      if (here.get() < 0) {
        Fail(path, errno);
        break;
      }
    }
    return here;
  }

  // The folder `self`, named `path`, again from its subfolder `sub`; by its name when
  // it has moved meanwhile, as if the walk had not been there yet.
  static Descriptor Parent(Descriptor sub, const struct stat& self, const std::string& path) {
    if (sub.get() >= 0) {
      Descriptor up(::openat(sub.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      struct stat found {};
      if (up.get() >= 0 && ::fstat(up.get(), &found) == 0 && found.st_dev == self.st_dev &&
          found.st_ino == self.st_ino) {
        return up;
      }
    }
    return Descriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }

  // The folders and matching regular files of the folder open as `fd`; false after an
  // error, reported in the folder's place.
  bool Read(int fd, const std::string& folder, std::vector<Entry>& entries) {
    const int listed = ::dup(fd);
    if (listed < 0) return Fail(folder, errno);
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(listed));
    if (!dir) {
      const int err = errno;
      ::close(listed);
      return Fail(folder, err);
    }
    while (true) {
      errno = 0;
      const dirent* entry = ::readdir(dir.get());
      if (entry == nullptr) {
        if (errno != 0) return Fail(folder, errno);
        return true;
      }
      if (entry->d_name[0] == '.') continue;  // hidden, and "." and ".."
      std::u16string text = DecodeFileName(entry->d_name);
      const Kind kind = KindOf(fd, *entry, text);
      if (kind != Kind::kOther) entries.push_back({entry->d_name, std::move(text), kind});
    }
  }

  // What an entry of the folder open as `fd` is: links to folders and everything but
  // regular files are kOther. Only a name that matches the mask costs a system call
  // when the folder's listing tells its type.
  Kind KindOf(int fd, const dirent& entry, std::u16string_view text) const {
    unsigned char type = entry.d_type;
    struct stat st {};
    if (type == DT_UNKNOWN) {
      if (::fstatat(fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::kOther;
      type = S_ISDIR(st.st_mode)   ? DT_DIR
             : S_ISREG(st.st_mode) ? DT_REG
             : S_ISLNK(st.st_mode) ? DT_LNK
                                   : DT_UNKNOWN;
    }
    if (type == DT_DIR) return Kind::kFolder;
    if (type != DT_REG && type != DT_LNK) return Kind::kOther;
    if (!MatchesMask(text, mask_)) return Kind::kOther;
    if (type == DT_REG) return Kind::kFile;
    // A link counts when it leads to a regular file; one to a folder is not followed.
    return ::fstatat(fd, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode) ? Kind::kFile
                                                                           : Kind::kOther;
  }

  bool Fail(const std::string& folder, int err) {
    visitor_.error(folder, IoErrorFromErrno(err).what());
    return false;
  }

  std::u16string mask_;
  const FolderWalkVisitor& visitor_;
};

}  // namespace

void WalkFolder(const std::string& folder, const std::string& mask,
                const FolderWalkVisitor& visitor) {
  FolderWalk(DecodeFileName(mask), visitor).WalkTop(folder);
}

}  // namespace plaindoc
