#include "cli/file_converter.h"

#include <unistd.h>

#include "batch/input_file.h"
#include "batch/output_file.h"
#include "batch/output_path.h"

namespace plaindoc::cli {

FileConverter::FileConverter(const Options& options) : options_(options), converter_(*this) {}

FileConverter::Outcome FileConverter::Convert(const std::string& file) {
  if (file == "-") return ConvertStandardInput();
  converter_.Reset();
  std::int32_t size = 0;
  {
    InputFile input(file);
    const std::int64_t length = input.Size();
    if (length > MaxFileSize) return Outcome::kTooLarge;
    size = static_cast<std::int32_t>(length);
    input.ReadWhole(converter_.FileBuffer().first(static_cast<std::size_t>(size)));
  }
  converter_.ScanDocument(size);
  bytes_done_ += size;
  Save(file);
  return Outcome::kConverted;
}

// A stream has no size beforehand: one byte more than the limit tells a refusal.
FileConverter::Outcome FileConverter::ConvertStandardInput() {
  converter_.Reset();
  InputFile input = InputFile::FromDescriptor(STDIN_FILENO);
  const std::size_t size = input.ReadUpTo(converter_.FileBuffer());
  if (size == static_cast<std::size_t>(MaxFileSize)) {
    char extra = 0;
    if (input.ReadUpTo({&extra, 1}) != 0) return Outcome::kTooLarge;
  }
  converter_.ScanDocument(static_cast<std::int32_t>(size));
  bytes_done_ += static_cast<std::int64_t>(size);
  WriteOutput(STDOUT_FILENO, converter_.Lines());
  return Outcome::kConverted;
}

// Next to its input, named by the same rule as the window's outputs.
void FileConverter::Save(const std::string& file) {
  if (options_.to_stdout) {
    WriteOutput(STDOUT_FILENO, converter_.Lines());
    return;
  }
  const std::size_t slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : file.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  SaveOutputFile(OutputPath(dir, name, options_.type), converter_.Lines());
}

}  // namespace plaindoc::cli
