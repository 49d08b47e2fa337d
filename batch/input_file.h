#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "batch/errors.h"
#include "batch/safe_file.h"

namespace plaindoc {

// An input that could not be opened: the I/O check's error, and the system's errno
// for callers that report in the system's terms.
class InputOpenError : public IoError {
 public:
  explicit InputOpenError(int err) : IoError(IoErrorFromErrno(err)), err_(err) {}
  int err() const { return err_; }

 private:
  int err_;
};

// An input file, open for reading only while the object lives. Every failure
// raises the I/O check's error; one at opening, InputOpenError.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  // Standard input, or any descriptor the caller owns; it is not closed.
  static InputFile FromDescriptor(int fd);
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&&) = delete;
  ~InputFile();

  // Closes the file before the object goes.
  void Close();

  // The file's length in bytes when it was opened; 0 for a descriptor given.
  std::int64_t Size() const { return size_; }

  // Whether the input is a stream (a pipe, a terminal, a device), whose size is not
  // known beforehand: it is read up to its end, not by its size.
  bool IsStream() const { return stream_; }

  // Which file it is, so that its output never replaces it.
  std::optional<FileIdentity> Identity() const { return identity_; }

  // Reads exactly `into.size()` bytes in one block; fewer raise "Read beyond end of file".
  void ReadWhole(std::span<char> into);

  // Reads until the end of the data or until `into` is full; returns the count.
  // For streams, whose size is not known beforehand.
  std::size_t ReadUpTo(std::span<char> into);

 private:
  InputFile(int fd, bool owned) : fd_(fd), owned_(owned) {}
  int fd_;
  bool owned_;
  bool stream_ = true;
  std::int64_t size_ = 0;
  std::optional<FileIdentity> identity_;
};

}  // namespace plaindoc
