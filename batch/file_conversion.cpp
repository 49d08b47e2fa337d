#include "batch/file_conversion.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "batch/output_file.h"

namespace plaindoc {

namespace {

// A buffer this small is kept for the next file whatever its size; a larger one only
// while the next file needs a quarter of it, so that memory follows the input.
constexpr std::size_t kKeptBuffer = std::size_t{1} << 20;

// A stream's first read; each next one doubles what was read.
constexpr std::size_t kFirstStreamRead = std::size_t{64} << 10;

}  // namespace

FileConversion::FileConversion(EngineHost& host, TextMode mode)
    : FileConversion(host, EngineOptions{.mode = mode}) {}

FileConversion::FileConversion(EngineHost& host, const EngineOptions& options)
    : engine_(host, options) {}

char* FileConversion::Room(std::size_t size, std::size_t kept) {
  if (size > buffer_size_ || buffer_size_ > std::max(4 * size, kKeptBuffer)) {
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    if (kept > 0) std::memcpy(buffer.get(), buffer_.get(), kept);
    buffer_ = std::move(buffer);
    buffer_size_ = size;
  }
  return buffer_.get();
}

bool FileConversion::Read(InputFile& input) {
  if (input.IsStream()) return ReadStream(input);
  if (input.Size() > LargestInput()) {
    engine_.Load({});
    return false;
  }
  const auto size = static_cast<std::size_t>(input.Size());
  char* const bytes = Room(size);
  input.ReadWhole({bytes, size});
  return engine_.Load({bytes, size});
}

// A stream has no size beforehand: its buffer grows as it fills, up to the largest
// input, and one byte more tells a refusal.
bool FileConversion::ReadStream(InputFile& input) {
  const auto largest = static_cast<std::size_t>(LargestInput());
  std::size_t size = 0;
  for (;;) {
    const std::size_t room = std::min(largest, std::max(2 * size, kFirstStreamRead));
    char* const bytes = Room(room, size);
    size += input.ReadUpTo({bytes + size, room - size});
    if (size < room) break;
    if (room == largest) {
      char extra = 0;
      if (input.ReadUpTo({&extra, 1}) == 0) break;
      engine_.Load({});
      return false;
    }
  }
  return engine_.Load({buffer_.get(), size});
}

bool FileConversion::ScanInto(const std::string& path, std::optional<FileIdentity> input) {
  return SaveOutput(
      path, [&](LineSink& sink) { return engine_.Scan(sink); }, input);
}

bool FileConversion::ScanOnto(int fd) {
  DescriptorSink sink(fd);
  return engine_.Scan(sink);
}

void FileConversion::ReleaseStorage() {
  engine_.ReleaseStorage();
  buffer_.reset();
  buffer_size_ = 0;
}

bool FileConversion::Convert(const std::string& path, const std::string& output, int output_fd) {
  InputFile input = path == "-" ? InputFile::FromDescriptor(STDIN_FILENO) : InputFile(path);
  if (!Read(input)) return false;
  input.Close();
  return output.empty() ? ScanOnto(output_fd) : ScanInto(output, input.Identity());
}

}  // namespace plaindoc
