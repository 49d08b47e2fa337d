// Coverage-guided fuzzing of the conversion engine. The first byte picks the line
// length; the second how often the host asks to hear of progress and how often it
// changes the line length; the rest is the file. A broken invariant aborts, so
// libFuzzer keeps the input. Built twice: once per mode (PLAINDOC_FUZZ_UTF8), the
// UTF-8 mode's lines also valid UTF-8 without control characters but tab, and
// measured in display columns.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/converter.h"
#include "engine/engine_host.h"
#include "engine/utf8/display_columns.h"
#include "engine/utf8/utf8_text.h"

namespace {

using plaindoc::Converter;
using plaindoc::EngineHost;
using plaindoc::MaxFileSize;

#if defined(PLAINDOC_FUZZ_MAIN_CONTENT)
// The UTF-8 mode's choices that keep lines within the length: main content only,
// bare text with the targets at the end. The same rules hold of its lines.
constexpr plaindoc::EngineOptions kOptions{
    .mode = plaindoc::TextMode::kUtf8,
    .text = {.main_content = true, .marks = false, .links = plaindoc::LinkTargets::kEnd}};
#elif defined(PLAINDOC_FUZZ_UTF8)
constexpr plaindoc::EngineOptions kOptions{.mode = plaindoc::TextMode::kUtf8};
#else
constexpr plaindoc::EngineOptions kOptions{};
#endif
constexpr bool kUtf8 = kOptions.mode == plaindoc::TextMode::kUtf8;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "engine invariant broken: %s\n", what);
  std::abort();
}

// How wide a line is in the mode fuzzed.
std::size_t Width(std::string_view line) {
  return kUtf8 ? plaindoc::DisplayColumns(line) : line.size();
}

// What the UTF-8 mode writes: valid UTF-8 with no control character but tab.
void CheckText(std::string_view line) {
  if (!kUtf8) return;
  Check(plaindoc::IsValidUtf8(line), "a line is not valid UTF-8");
  std::string repaired;
  Check(plaindoc::CleanUtf8(line, repaired) == line, "a line holds a control character");
}

int LengthFrom(unsigned byte) {
  return 32 + static_cast<int>(byte % 219);  // 32..250
}

// How often a host asks to hear of progress: after every step, after every
// `stride` bytes, or as the run's bars do, whenever q has passed the next multiple
// of `stride`.
struct Reporting {
  enum { kEveryStep, kStride, kMultiples } kind = kEveryStep;
  std::int32_t stride = 1;
};

// A host that may switch the line length when it hears of progress, as the
// window's control can, and checks every line against the length in force when it
// was written.
class CheckingHost : public EngineHost {
 public:
  // The length is `first`, switching between `first` and `other` every `every`
  // reports; 0 never switches. Cancel is pressed after `cancel_after` reports; 0
  // never presses it.
  void Start(const Converter* converter, Reporting reporting, int first, int every = 0,
             int other = 0, int cancel_after = 0) {
    converter_ = converter;
    cancel_after_ = cancel_after;
    reporting_ = reporting;
    length_ = first_ = first;
    other_ = other;
    every_ = every;
    steps_ = 0;
    checked_ = 0;
    last_q_ = 0;
  }

  int LineLength() override { return length_; }

  std::int32_t ProgressThreshold() override {
    switch (reporting_.kind) {
      case Reporting::kEveryStep:
        return 0;
      case Reporting::kStride:
        return last_q_ + reporting_.stride;
      case Reporting::kMultiples:
        return (last_q_ / reporting_.stride + 1) * reporting_.stride;
    }
    return 0;
  }

  void ProgressStep(std::int32_t q) override {
    // Decoded text longer than the file may map two steps onto one of its bytes.
    Check(kUtf8 ? q >= last_q_ : q > last_q_, "progress positions must increase");
    Check(q >= ProgressThreshold(), "progress reported below the threshold asked for");
    last_q_ = q;
    CheckLinesSoFar();
    // A line whose last text is a link's target waits to be cut until what follows
    // the target is known; the lines it gives are checked all the same.
    Check(converter_->TargetWaitsAtLineEnd() ||
              Width(converter_->State().CurrentLine) <= static_cast<std::size_t>(length_),
          "CurrentLine is longer than the line length after a step");
    ++steps_;
    if (every_ > 0 && steps_ % every_ == 0) length_ = length_ == first_ ? other_ : first_;
  }

  bool CancelRequested() override { return cancel_after_ > 0 && steps_ >= cancel_after_; }

  // The lines written since the last check, all under the current length.
  void CheckLinesSoFar() {
    const auto& lines = converter_->Lines();
    for (; checked_ < lines.size(); ++checked_) {
      Check(Width(lines[checked_]) <= static_cast<std::size_t>(length_),
            "a line is longer than the line length in force when it was written");
      CheckText(lines[checked_]);
    }
  }

  std::int32_t last_q() const { return last_q_; }

 private:
  const Converter* converter_ = nullptr;
  Reporting reporting_;
  int length_ = 79;
  int first_ = 79;
  int other_ = 79;
  int every_ = 0;
  int cancel_after_ = 0;
  int steps_ = 0;
  std::size_t checked_ = 0;
  std::int32_t last_q_ = 0;
};

std::vector<std::string> LinesOf(const Converter& converter) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < converter.Lines().size(); ++i) {
    lines.emplace_back(converter.Lines()[i]);
  }
  return lines;
}

// Scans `file` on `converter`, whose host `host` has been started, checking what
// holds for every scan; returns the lines.
std::vector<std::string> Scan(Converter& converter, CheckingHost& host, std::string_view file,
                              bool every_step) {
  const std::int32_t size = converter.Load(file);
  converter.ScanDocument(size);
  host.CheckLinesSoFar();  // the end-of-scan flush
  Check(converter.State().CurrentLine.empty(), "CurrentLine is not empty after the scan");
  Check(!every_step || size == 0 || host.last_q() >= size + 1,
        "the scan ended before the end of the data");
  Check(host.last_q() <= size + 2, "a step ended more than one byte past the data");
  return LinesOf(converter);
}

// From the high half of `byte`: the progress reporting of the second scans.
Reporting ReportingFrom(std::uint8_t byte, std::size_t size) {
  const int pick = byte >> 4;
  if (pick == 15)
    return {Reporting::kMultiples,
            std::max<std::int32_t>(1, static_cast<std::int32_t>(size / 100))};
  if (pick == 14) return {Reporting::kMultiples, 1 + byte % 7};
  return {Reporting::kStride, std::int32_t{1} << (pick % 13)};
}

// Bytes that would change the output if a rule read them: ends of tags, links and
// references, and line breaks.
constexpr std::string_view kLeftovers = "></a>;&#65;\r\n</A>>;;<pre>\n</pre>> ]";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int length = LengthFrom(data[0]);
  const std::string_view file(reinterpret_cast<const char*>(data) + 2,
                              std::min<std::size_t>(size - 2, MaxFileSize));

  CheckingHost host;
  Converter converter(host, kOptions);
  host.Start(&converter, {}, length);
  const std::vector<std::string> first = Scan(converter, host, file, true);

  // The same converter again, with the bytes of an earlier, longer file lying after
  // the data, as in a reused buffer: no rule may read them.
  std::string longer(file);
  longer += kLeftovers;
  host.Start(&converter, {}, length);
  Check(Scan(converter, host, std::string_view(longer).substr(0, file.size()), true) == first,
        "a second scan on the same converter differs");

  CheckingHost fresh_host;
  Converter fresh(fresh_host, kOptions);
  fresh_host.Start(&fresh, {}, length);
  Check(Scan(fresh, fresh_host, file, true) == first, "a scan on a fresh converter differs");

  // Progress asked for less often: runs of plain bytes are taken in one go, and
  // the lines must be the same.
  const Reporting reporting = ReportingFrom(data[1], file.size());
  fresh_host.Start(&fresh, reporting, length);
  Check(Scan(fresh, fresh_host, file, false) == first,
        "asking for progress less often changes the lines");

  // The line length switching every few reports: each line within the length in
  // force when it was written.
  const int every = 1 + data[1] % 16;
  const int other = LengthFrom(data[1] * 7u + data[0]);
  fresh_host.Start(&fresh, {}, length, every, other);
  Scan(fresh, fresh_host, file, true);
  fresh_host.Start(&fresh, reporting, length, every, other);
  Scan(fresh, fresh_host, file, false);

  // Cancelled after a few reports: the scan still ends with everything flushed.
  fresh_host.Start(&fresh, reporting, length, every, other, 1 + data[0] % 32);
  Scan(fresh, fresh_host, file, false);
  return 0;
}
