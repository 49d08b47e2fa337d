#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/input_file.h"
#include "engine/converter.h"
#include "engine/engine_host.h"
#include "engine/engine_options.h"

namespace plaindoc {

// One input to its output, the same for every front end: open a named file or take
// a stream, refuse it over MaxFileSize, read it whole, scan it and save its output
// through the safe writer (or write it to a descriptor). Knows no window, terminal
// or interpreter; the front end calls the steps in order, doing its own things
// between them, or Convert for all of them at once.
//
// While a file is scanned, the engine asks `host` for the line length and tells it
// the progress (the bytes taken so far), after which the host may cancel; a
// cancelled scan still gives the lines converted so far.
class FileConversion {
 public:
  FileConversion(EngineHost& host, TextMode mode);
  // With the engine's options in full: a largest input other than MaxFileSize, or
  // input known to be UTF-8.
  FileConversion(EngineHost& host, const EngineOptions& options);

  // The mode of the files converted from now on.
  void SetMode(TextMode mode) { converter_.SetMode(mode); }
  TextMode Mode() const { return converter_.Options().mode; }

  // Reads `input` whole into the engine's buffer: by its size for a file, to its end
  // for a stream. False, reading nothing more, when it holds more than MaxFileSize
  // bytes. Raises IoError.
  bool Read(InputFile& input);

  // Takes a document already in memory instead: false when it is longer than the
  // largest input.
  bool Load(std::string_view bytes);

  // The bytes read by the last Read or Load.
  std::int32_t Size() const { return size_; }

  // Scans the bytes read into output lines.
  void Scan();

  // Saves the lines as the output file at `path`, never over `input`.
  void Save(const std::string& path, std::optional<FileIdentity> input) const;

  // Writes the lines to a descriptor the caller owns.
  void Write(int fd) const;

  const OutputLines& Lines() const { return converter_.Lines(); }

  // All the steps for one input: `path` ("-" is standard input) converted into the
  // file at `output`, or to the descriptor `output_fd` when `output` is empty.
  // False when it was refused for its size. Raises PlaindocError.
  bool Convert(const std::string& path, const std::string& output, int output_fd = -1);

 private:
  Converter converter_;
  std::int32_t size_ = 0;
};

}  // namespace plaindoc
