#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plaindoc {

// The finished lines of one file, in order. The bytes of all lines share one
// buffer, each line followed by CR LF, the output file's line end, so that a file
// is written straight from it; clearing keeps the memory for the next file.
class OutputLines {
 public:
  static constexpr std::string_view kLineEnd = "\r\n";

  void Append(std::string_view line) { AppendPadded(0, line); }

  // Appends one line made of `pad` spaces followed by `line`.
  void AppendPadded(std::size_t pad, std::string_view line) {
    // Most lines have no pad, and the line end is two bytes: each byte pushed
    // costs less than an append.
    if (pad > 0) bytes_.append(pad, ' ');
    bytes_.append(line);
    ends_.push_back(bytes_.size());
    for (const char c : kLineEnd) bytes_.push_back(c);
  }

  void Clear() {
    bytes_.clear();
    ends_.clear();
  }

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  // Line i without its line end.
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1] + kLineEnd.size();
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
  }

  // Every line followed by its line end: the output file's bytes.
  std::string_view Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::vector<std::size_t> ends_;  // where each line's text ends in bytes_
};

}  // namespace plaindoc
