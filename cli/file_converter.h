#pragma once

#include <cstdint>
#include <string>

#include "cli/options.h"
#include "engine/converter.h"
#include "engine/engine_host.h"

namespace plaindoc::cli {

// Converts files one at a time with one reusable converter, the way the window's
// run converts each selected file: same engine, size limit, output name and format.
class FileConverter : private EngineHost {
 public:
  explicit FileConverter(const Options& options);

  enum class Outcome { kConverted, kTooLarge };

  // Converts `file` ("-" is standard input). Raises PlaindocError when a file
  // operation fails; a file over the size limit is refused, not an error.
  Outcome Convert(const std::string& file);

  // Bytes of the files converted so far.
  std::int64_t bytes_done() const { return bytes_done_; }

 private:
  int LineLength() override { return options_.line_length; }
  void ProgressStep(std::int32_t) override {}
  bool CancelRequested() override { return false; }

  Outcome ConvertStandardInput();
  void Save(const std::string& file);

  const Options& options_;
  Converter converter_;
  std::int64_t bytes_done_ = 0;
};

}  // namespace plaindoc::cli
