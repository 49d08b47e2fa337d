#include "cli/file_converter.h"

#include <unistd.h>

#include "batch/input_file.h"
#include "batch/output_file.h"

namespace plaindoc::cli {

namespace {

// A fixed line length, no progress and no cancel, for standard input.
class StreamHost : public EngineHost {
 public:
  explicit StreamHost(int line_length) : line_length_(line_length) {}
  int LineLength() override { return line_length_; }
  void ProgressStep(std::int32_t) override {}
  bool CancelRequested() override { return false; }

 private:
  int line_length_;
};

}  // namespace

FileConverter::FileConverter(const Options& options)
    : options_(options), front_end_(options), run_(front_end_) {
  if (options_.to_stdout) {
    run_.SetOutputSink(
        [](const std::string&, const OutputLines& lines) { WriteOutput(STDOUT_FILENO, lines); });
  }
}

FileConverter::Outcome FileConverter::Convert(const std::string& file) {
  if (file == "-") return ConvertStandardInput();
  front_end_.Select(file);
  run_.OpenButtonClick();
  if (front_end_.refused()) return Outcome::kTooLarge;
  bytes_done_ += run_.FinishedBytes();
  return Outcome::kConverted;
}

// A stream has no size beforehand: one byte more than the limit tells a refusal.
FileConverter::Outcome FileConverter::ConvertStandardInput() {
  StreamHost host(options_.line_length);
  Converter converter(host, EngineOptions{.mode = options_.mode});
  InputFile input = InputFile::FromDescriptor(STDIN_FILENO);
  const std::size_t size = input.ReadUpTo(converter.FileBuffer());
  if (size == static_cast<std::size_t>(MaxFileSize)) {
    char extra = 0;
    if (input.ReadUpTo({&extra, 1}) != 0) return Outcome::kTooLarge;
  }
  converter.ScanDocument(static_cast<std::int32_t>(size));
  bytes_done_ += static_cast<std::int64_t>(size);
  WriteOutput(STDOUT_FILENO, converter.Lines());
  return Outcome::kConverted;
}

}  // namespace plaindoc::cli
