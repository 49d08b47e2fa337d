#include "batch/file_conversion.h"

#include <unistd.h>

#include "batch/output_file.h"

namespace plaindoc {

FileConversion::FileConversion(EngineHost& host, TextMode mode)
    : FileConversion(host, EngineOptions{.mode = mode}) {}

FileConversion::FileConversion(EngineHost& host, const EngineOptions& options)
    : converter_(host, options) {}

bool FileConversion::Load(std::string_view bytes) {
  if (bytes.size() > converter_.FileBuffer().size()) return false;
  size_ = converter_.Load(bytes);
  return true;
}

bool FileConversion::Read(InputFile& input) {
  converter_.Reset();
  size_ = 0;
  const std::span<char> buffer = converter_.FileBuffer();
  if (!input.IsStream()) {
    if (input.Size() > MaxFileSize) return false;
    input.ReadWhole(buffer.first(static_cast<std::size_t>(input.Size())));
    size_ = static_cast<std::int32_t>(input.Size());
    return true;
  }
  // A stream has no size beforehand: one byte more than the limit tells a refusal.
  const std::size_t size = input.ReadUpTo(buffer);
  if (size == buffer.size()) {
    char extra = 0;
    if (input.ReadUpTo({&extra, 1}) != 0) return false;
  }
  size_ = static_cast<std::int32_t>(size);
  return true;
}

void FileConversion::Scan() {
  converter_.ScanDocument(size_);
}

void FileConversion::Save(const std::string& path, std::optional<FileIdentity> input) const {
  SaveOutput(path, converter_.Lines(), input);
}

void FileConversion::Write(int fd) const {
  WriteOutput(fd, converter_.Lines());
}

bool FileConversion::Convert(const std::string& path, const std::string& output, int output_fd) {
  InputFile input = path == "-" ? InputFile::FromDescriptor(STDIN_FILENO) : InputFile(path);
  if (!Read(input)) return false;
  Scan();
  input.Close();
  if (output.empty()) {
    Write(output_fd);
  } else {
    Save(output, input.Identity());
  }
  return true;
}

}  // namespace plaindoc
