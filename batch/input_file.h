#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace plaindoc {

// An input file, open for reading only while the object lives. Every failure
// raises the I/O check's error.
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

  // Reads exactly `into.size()` bytes in one block; fewer raise "Read beyond end of file".
  void ReadWhole(std::span<char> into);

  // Reads until the end of the data or until `into` is full; returns the count.
  // For streams, whose size is not known beforehand.
  std::size_t ReadUpTo(std::span<char> into);

 private:
  InputFile(int fd, bool owned) : fd_(fd), owned_(owned) {}
  int fd_;
  bool owned_;
  std::int64_t size_ = 0;
};

}  // namespace plaindoc
