#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

namespace plaindoc::testing {

// Root passes every permission check, so a test that needs a file to be
// unreadable or a folder to be read-only checks file access as an ordinary user
// instead. The change is the calling thread's file-system identity only; it is
// undone when the object goes. Without root nothing changes: the permission bits
// already apply.
class OrdinaryUser {
 public:
  // The numbers of the unprivileged "nobody".
  static constexpr uid_t kUid = 65534;
  static constexpr gid_t kGid = 65534;

  OrdinaryUser() {
    if (::geteuid() != 0) return;
    ::setfsgid(kGid);
    ::setfsuid(kUid);
    // Both calls return the previous value; asking with an invalid one tells the
    // value now in force.
    changed_ = ::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(kUid);
  }
  ~OrdinaryUser() {
    if (!changed_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  // False when running as root and the identity could not be changed: permission
  // bits then do not apply, and a test that relies on them must be skipped.
  bool Applies() const { return ::geteuid() != 0 || changed_; }

 private:
  bool changed_ = false;
};

// Undoes an OrdinaryUser for a while, e.g. for a test to change a file that the
// code under test must not be able to.
class AsOwner {
 public:
  AsOwner() : dropped_(::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(OrdinaryUser::kUid)) {
    if (!dropped_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  ~AsOwner() {
    if (!dropped_) return;
    ::setfsgid(OrdinaryUser::kGid);
    ::setfsuid(OrdinaryUser::kUid);
  }
  AsOwner(const AsOwner&) = delete;
  AsOwner& operator=(const AsOwner&) = delete;

 private:
  bool dropped_;
};

}  // namespace plaindoc::testing
