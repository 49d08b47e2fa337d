#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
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

  // Appends one line made of `pad` spaces followed by `line`. Inline wherever a
  // line is written: lines are many, and the UTF-8 mode's writer is large.
  [[gnu::always_inline]] void AppendPadded(std::size_t pad, std::string_view line) {
    const std::size_t size = pad + line.size() + kLineEnd.size();
    if (bytes_.size() - used_ < size) Grow(size);
    char* const out = bytes_.data() + used_;
    if (pad > 0) std::memset(out, ' ', pad);
    if (!line.empty()) std::memcpy(out + pad, line.data(), line.size());
    ends_.push_back(used_ + pad + line.size());
    std::memcpy(out + pad + line.size(), kLineEnd.data(), kLineEnd.size());
    used_ += size;
  }

  void Clear() {
    used_ = 0;
    ends_.clear();
  }

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  // Line i without its line end.
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1] + kLineEnd.size();
    return Bytes().substr(begin, ends_[i] - begin);
  }

  // Every line followed by its line end: the output file's bytes.
  std::string_view Bytes() const { return {bytes_.data(), used_}; }

 private:
  // Room for `size` more bytes, at least twice what there was.
  void Grow(std::size_t size) { bytes_.resize(std::max(2 * bytes_.size(), used_ + size)); }

  // The bytes are written into a buffer whose size is its room, bytes_[0..used_)
  // the lines so far: a line costs two copies and no string append.
  std::string bytes_;
  std::size_t used_ = 0;
  std::vector<std::size_t> ends_;  // where each line's text ends in bytes_
};

}  // namespace plaindoc
