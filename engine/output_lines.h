#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace plaindoc {

// Where a file's lines go as they are made, so that an output far larger than its
// input never has to be held whole: a file being written, or a stream.
class LineSink {
 public:
  // Takes the next lines' bytes, each line followed by its line end. May raise; the
  // scan then ends with that error.
  virtual void Take(std::string_view bytes) = 0;

 protected:
  ~LineSink() = default;
};

// The finished lines of one file, in order. The bytes of all lines share one
// buffer, each line followed by CR LF, the output file's line end, so that a file
// is written straight from it; clearing keeps the memory for the next file.
//
// Without a sink every line is held. With one, the lines are handed to it whenever
// the buffer would pass kSinkBuffer bytes, and on Flush; only the lines since then
// are held, and the buffer stays at about that size.
class OutputLines {
 public:
  static constexpr std::string_view kLineEnd = "\r\n";
  static constexpr std::size_t kSinkBuffer = std::size_t{1} << 20;

  void Append(std::string_view line) { AppendPadded(0, line); }

  // Appends one line made of `pad` spaces followed by `line`. Inline wherever a
  // line is written: lines are many, and the UTF-8 mode's writer is large.
  [[gnu::always_inline]] void AppendPadded(std::size_t pad, std::string_view line) {
    const std::size_t size = pad + line.size() + kLineEnd.size();
    if (bytes_.size() - used_ < size) MakeRoom(size);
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

  // Lines from now on go to `sink`, none (nullptr) to hold them all. The lines held
  // so far stay held.
  void SetSink(LineSink* sink) { sink_ = sink; }

  // Hands the lines held to the sink.
  void Flush() {
    if (sink_ == nullptr || used_ == 0) return;
    const std::string_view bytes = Bytes();
    Clear();
    sink_->Take(bytes);
  }

  // The lines held.
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  // Line i without its line end.
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1] + kLineEnd.size();
    return Bytes().substr(begin, ends_[i] - begin);
  }

  // Every line held followed by its line end: the output file's bytes.
  std::string_view Bytes() const { return {bytes_.data(), used_}; }

  // The storage kept for the next file, in bytes.
  std::size_t Capacity() const { return bytes_.size() + ends_.capacity() * sizeof(std::size_t); }

  // Gives the storage back.
  void Release() {
    Clear();
    std::string().swap(bytes_);
    std::vector<std::size_t>().swap(ends_);
  }

 private:
  // Room for `size` more bytes, at least twice what there was; with a sink, the
  // sink's turn once kSinkBuffer bytes are held, and no more room than that.
  void MakeRoom(std::size_t size) {
    if (sink_ != nullptr && used_ + size > kSinkBuffer) Flush();
    if (bytes_.size() - used_ >= size) return;
    std::size_t room = std::max(2 * bytes_.size(), used_ + size);
    if (sink_ != nullptr) room = std::max(std::min(room, kSinkBuffer), used_ + size);
    bytes_.resize(room);
  }

  // The bytes are written into a buffer whose size is its room, bytes_[0..used_)
  // the lines so far: a line costs two copies and no string append.
  std::string bytes_;
  std::size_t used_ = 0;
  std::vector<std::size_t> ends_;  // where each line's text ends in bytes_
  LineSink* sink_ = nullptr;
};

}  // namespace plaindoc
