#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/engine_host.h"
#include "engine/engine_options.h"
#include "engine/output_lines.h"

namespace plaindoc {

class Converter;

// The engine as the front ends see it: documents one after another, each loaded
// from memory where its caller holds it, scanned with a host, its lines read. The
// converter's state and rules stay behind it.
class Engine {
 public:
  explicit Engine(EngineHost& host, const EngineOptions& options = {});
  ~Engine();
  Engine(Engine&&) noexcept;
  Engine& operator=(Engine&&) noexcept;

  const EngineOptions& Options() const;
  // The mode of the documents from now on; a run sets it once, before its first.
  void SetMode(TextMode mode);
  // The UTF-8 mode's choices of the documents from now on, set as the mode is.
  void SetTextChoices(const TextChoices& text);
  // The largest input taken: the options' own, else the mode's.
  std::int32_t LargestInput() const { return LargestInputOf(Options()); }

  // Takes `bytes` as the next document, read in place: they must stay as they are
  // until Scan returns. False, taking nothing, when there are more than
  // LargestInput() of them.
  bool Load(std::string_view bytes);
  // The bytes taken by the last Load.
  std::int32_t Size() const { return size_; }

  // Scans the document loaded into lines; a cancelled scan keeps the lines converted
  // so far. False, with no lines, when its text is longer than kLongestDecodedText
  // once decoded.
  bool Scan();

  // Scans as Scan does, handing the lines to `sink` as they are made, a buffer of
  // about OutputLines::kSinkBuffer bytes at a time and the rest at the end: memory
  // stays bounded however long the output. No lines are held afterwards. An error
  // raised by the sink ends the scan.
  bool Scan(LineSink& sink);

  // The lines of the last Scan without a sink: the whole output, held in memory. It
  // can be far longer than the input: in the 8-bit mode deep lists are indented past
  // the line, up to about 13,000 times the input (5.3 GB from 400 KB).
  const OutputLines& Lines() const;

  // Gives back the storage kept for the next document (output lines, decoded text,
  // tables), which follows the largest document so far. Drops the document loaded.
  void ReleaseStorage();

 private:
  EngineHost* host_;
  std::unique_ptr<Converter> converter_;
  std::int32_t size_ = 0;
};

}  // namespace plaindoc
