// Plaindoc's library: HTML bytes in memory to plain text lines of a fixed maximum
// length, by the same engine as the window and plaindoc-convert. It reads and writes
// no files and keeps no global state: separate TextConverter objects (and calls of
// Convert) run in parallel threads; one TextConverter serves one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "plaindoc/limits.h"

#define PLAINDOC_API __attribute__((visibility("default")))

namespace plaindoc {

struct Options {
  int line_length = kDefaultLineLength;  // the longest output line, kMinLineLength..kMaxLineLength
  TextMode mode = TextMode::kEightBit;   // how the input is read and the output written
  // UTF-8 mode: the input is UTF-8 whatever its byte-order mark or markup declares
  // (text that the caller has decoded already).
  bool input_is_utf8 = false;
  // Inputs longer than this many bytes are refused; 0 for the mode's own bound,
  // LargestInput(mode): MaxFileSize in the 8-bit mode, kLargestTextInput in the
  // UTF-8 mode. At most kLargestTextInput. The input is read where it lies.
  std::int32_t largest_input = 0;
  // UTF-8 mode: what is written of a page. The page's main content only, without
  // its menus, headers, footers, sidebars, comments and forms; emphasis marks and
  // heading decorations (false: bare text); paragraphs wrapped at the line length
  // (false: one line each, tables at their natural width); and how a link's
  // target shows (plaindoc/text_mode.h). The 8-bit mode ignores them.
  bool main_content = false;
  bool marks = true;
  bool wrap = true;
  LinkTargets links = LinkTargets::kInline;
};

// An input longer than the largest input of its options, or in the UTF-8 mode one
// whose text is longer than kLongestDecodedText once decoded. Any other content
// converts.
class PLAINDOC_API InputTooLarge : public std::length_error {
 public:
  InputTooLarge(std::size_t size, std::int32_t limit);
  ~InputTooLarge() override;

  std::size_t size() const noexcept { return size_; }
  std::int32_t limit() const noexcept { return limit_; }

 private:
  std::size_t size_;
  std::int32_t limit_;
};

// Converts one document after another with the same options, reusing its buffers.
// Throws std::invalid_argument for options out of range (line length outside
// kMinLineLength..kMaxLineLength, largest input below 0 or above kLargestTextInput,
// links not one of LinkTargets).
class PLAINDOC_API TextConverter {
 public:
  explicit TextConverter(const Options& options = {});
  ~TextConverter();
  TextConverter(TextConverter&&) noexcept;
  TextConverter& operator=(TextConverter&&) noexcept;

  const Options& options() const noexcept;

  // The output text of `html`: every line followed by CR LF. Throws InputTooLarge,
  // and std::bad_alloc when the output does not fit in memory (the converter then
  // gives back what it held). The output is held whole, and in the 8-bit mode it can
  // be far longer than the input: deeply nested lists are indented past the line,
  // up to about 13,000 times the input's size (5.3 GB from 400 KB). The storage
  // is kept for the next call.
  std::string Convert(std::string_view html);

  // As Convert, but a view of the converter's own output, valid until its next call.
  std::string_view ConvertView(std::string_view html);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One conversion with a converter of its own.
PLAINDOC_API std::string Convert(std::string_view html, const Options& options = {});

// The library's version, "MAJOR.MINOR.PATCH".
PLAINDOC_API const char* Version() noexcept;

}  // namespace plaindoc
