#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/converter.h"
#include "engine/engine_host.h"

namespace plaindoc::testing {

// An engine host for tests: a fixed line length that a test may change, every
// progress position recorded, and a cancel that can be raised at a given step.
class TestHost : public EngineHost {
 public:
  explicit TestHost(int line_length = 79) : line_length(line_length) {}

  int LineLength() override { return line_length; }
  void ProgressStep(std::int32_t q) override {
    progress.push_back(q);
    if (on_progress) on_progress(q);
  }
  bool CancelRequested() override { return cancel; }

  int line_length;
  bool cancel = false;
  std::vector<std::int32_t> progress;
  std::function<void(std::int32_t)> on_progress;
};

// The bytes with CR, LF and other control bytes made visible, for failure messages.
inline std::string Visible(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 32 || c >= 127) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The lines a converter has produced, as strings.
inline std::vector<std::string> LinesOf(const Converter& converter) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < converter.Lines().size(); ++i) {
    lines.emplace_back(converter.Lines()[i]);
  }
  return lines;
}

// Converts `html` at `line_length` and returns the output lines.
inline std::vector<std::string> Convert(std::string_view html, int line_length = 79) {
  TestHost host(line_length);
  Converter converter(host);
  converter.ScanDocument(converter.Load(html));
  return LinesOf(converter);
}

}  // namespace plaindoc::testing
