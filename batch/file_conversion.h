#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "batch/input_file.h"
#include "engine/engine.h"

namespace plaindoc {

// One input to its output, the same for every front end: open a named file or take
// a stream, refuse it over the mode's largest input, read it whole, scan it and save
// its output through the safe writer (or write it to a descriptor). Knows no
// window, terminal or interpreter; the front end calls the steps in order, doing
// its own things between them, or Convert for all of them at once.
//
// While a file is scanned, the engine asks `host` for the line length and tells it
// the progress (the bytes taken so far), after which the host may cancel; a
// cancelled scan still gives the lines converted so far.
class FileConversion {
 public:
  FileConversion(EngineHost& host, TextMode mode);
  // With the engine's options in full: a largest input of its own, or input known
  // to be UTF-8.
  FileConversion(EngineHost& host, const EngineOptions& options);

  // The mode of the files converted from now on.
  void SetMode(TextMode mode) { engine_.SetMode(mode); }
  // The UTF-8 mode's choices of the files converted from now on.
  void SetTextChoices(const TextChoices& text) { engine_.SetTextChoices(text); }
  TextMode Mode() const { return engine_.Options().mode; }
  // The largest input converted in that mode.
  std::int32_t LargestInput() const { return engine_.LargestInput(); }

  // Reads `input` whole into a buffer sized to it: by its size for a file, to its
  // end for a stream. False, reading nothing more, when it holds more than
  // LargestInput() bytes. Raises IoError.
  bool Read(InputFile& input);

  // The bytes read by the last Read.
  std::int32_t Size() const { return engine_.Size(); }

  // Scans the bytes read into output lines, held whole: Lines(). False, with no
  // lines, when their text is too long once decoded: the file is refused as too
  // large.
  bool Scan() { return engine_.Scan(); }

  // Scans the bytes read into the output file at `path`, never over `input`, written
  // line by line as they are made, so that memory stays bounded however long the
  // output. False, keeping an old file as it was, when the file is refused as too
  // large once decoded. Raises PlaindocError.
  bool ScanInto(const std::string& path, std::optional<FileIdentity> input);

  // Scans the bytes read onto a descriptor the caller owns, as they are made.
  bool ScanOnto(int fd);

  const OutputLines& Lines() const { return engine_.Lines(); }

  // Gives back the storage kept for the next file (after a failed allocation, say).
  void ReleaseStorage();

  // All the steps for one input: `path` ("-" is standard input) converted into the
  // file at `output`, or to the descriptor `output_fd` when `output` is empty.
  // False, writing nothing, when it was refused for its size. Raises PlaindocError,
  // and std::bad_alloc when memory runs out (the old output is then kept).
  bool Convert(const std::string& path, const std::string& output, int output_fd = -1);

 private:
  // Room for `size` bytes, the first `kept` of them as they were.
  char* Room(std::size_t size, std::size_t kept = 0);
  bool ReadStream(InputFile& input);

  Engine engine_;
  std::unique_ptr<char[]> buffer_;
  std::size_t buffer_size_ = 0;
};

}  // namespace plaindoc
