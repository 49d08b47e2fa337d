#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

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
inline std::vector<std::string> Convert(std::string_view html, int line_length = 79,
                                        const EngineOptions& options = {}) {
  TestHost host(line_length);
  Converter converter(host, options);
  converter.ScanDocument(converter.Load(html));
  return LinesOf(converter);
}

// The same in the UTF-8 text mode.
inline std::vector<std::string> ConvertText(std::string_view html, int line_length = 79) {
  return Convert(html, line_length, {.mode = TextMode::kUtf8});
}

// Lines made visible and quoted, so that leading and trailing spaces show.
inline std::string VisibleLines(const std::vector<std::string>& lines) {
  std::string out = std::to_string(lines.size()) + " lines:";
  for (const std::string& line : lines) out += "\n  \"" + Visible(line) + "\"";
  return out;
}

// Compares lines byte for byte and shows both sides made visible on failure.
inline ::testing::AssertionResult SameLines(const std::vector<std::string>& actual,
                                            const std::vector<std::string>& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected " << VisibleLines(expected) << "\nactual " << VisibleLines(actual);
}

// Loads `data` behind a tag that no rule acts on and scans that tag alone, so that
// the rules can then be called directly on `data` with a scan's view of the file,
// which `file` holds meanwhile. Returns the position at which `data` starts.
inline Pos LoadForRules(Converter& converter, TestHost& host, std::string_view data,
                        std::string& file) {
  constexpr std::string_view kInertTag = "<x>";
  host.cancel = true;
  file = std::string(kInertTag) + std::string(data);
  converter.ScanDocument(converter.Load(file));
  host.cancel = false;
  host.progress.clear();
  return static_cast<Pos>(kInertTag.size());
}

// A scan seen just before its end-of-scan flush: the lines the steps wrote, and
// the text that was still pending in CurrentLine after the last step.
struct Unflushed {
  std::vector<std::string> lines;
  std::string pending;
};

inline Unflushed ConvertUnflushed(std::string_view html, int line_length = 79) {
  TestHost host(line_length);
  Converter converter(host);
  std::size_t written = 0;
  std::string pending;
  host.on_progress = [&](std::int32_t) {
    written = converter.Lines().size();
    pending = converter.State().CurrentLine;
  };
  converter.ScanDocument(converter.Load(html));
  std::vector<std::string> lines = LinesOf(converter);
  lines.resize(written);
  return {lines, pending};
}

// Converts `html` with `leftovers` lying in memory right after it, as a reused
// buffer holds the rest of an earlier, longer file; a rule that reads past the data
// sees them.
inline std::vector<std::string> ConvertOverLeftovers(std::string_view html,
                                                     std::string_view leftovers,
                                                     int line_length = 79) {
  TestHost host(line_length);
  Converter converter(host);
  const std::string memory = std::string(html) + std::string(leftovers);
  converter.ScanDocument(converter.Load(std::string_view(memory).substr(0, html.size())));
  return LinesOf(converter);
}

// `count` copies of `c`.
inline std::string Rep(int count, char c) {
  return std::string(static_cast<std::size_t>(count), c);
}

// A document and the lines it converts to, with a one-line comment.
struct DocumentCase {
  const char* comment;
  std::string html;
  std::vector<std::string> lines;
  int line_length = 79;
};

// Converts each case's document and compares its lines, showing both sides.
inline void ExpectConversions(const std::vector<DocumentCase>& cases) {
  for (const DocumentCase& c : cases) {
    SCOPED_TRACE(std::string(c.comment) + ": \"" + Visible(c.html) + "\"");
    EXPECT_TRUE(SameLines(Convert(c.html, c.line_length), c.lines));
  }
}

// A document of the UTF-8 text mode and its lines at line length 79.
struct TextCase {
  const char* what;
  std::string html;
  std::vector<std::string> lines;
};

inline void ExpectTextConversions(std::span<const TextCase> cases) {
  for (const TextCase& c : cases) {
    EXPECT_TRUE(SameLines(ConvertText(c.html), c.lines)) << c.what << ": " << Visible(c.html);
  }
}

}  // namespace plaindoc::testing
