#pragma once

#include <stdexcept>
#include <string>

namespace plaindoc {

// Every error Plaindoc reports. The message is the exact text the window shows; the
// front end adds the full stop. Some carry the system's reason as well (e.g. "No
// space left on device"), which the command line and Python add to the message.
class PlaindocError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  PlaindocError(const std::string& message, std::string reason)
      : std::runtime_error(message), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

  // The message followed by ": " and the reason, when there is one.
  std::string Detailed() const { return reason_.empty() ? what() : what() + (": " + reason_); }

 private:
  std::string reason_;
};

// The message of an I/O check code (e.g. 2 gives "File not found").
std::string IoMessage(int code);

// A failed file operation: the error code of the runtime's I/O check and its message.
class IoError : public PlaindocError {
 public:
  explicit IoError(int code) : IoError(code, IoMessage(code)) {}
  IoError(int code, std::string message) : PlaindocError(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// The I/O check's error for the errno left by a failed system call.
IoError IoErrorFromErrno(int err);

// I/O check codes that do not come from errno.
inline constexpr int kReadBeyondEnd = 100;
inline constexpr int kDiskFull = 101;

}  // namespace plaindoc
