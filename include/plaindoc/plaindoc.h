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

// How the input is read and the output written.
enum class Mode : std::uint8_t {
  kEightBit,  // bytes in, bytes out, lines counted in bytes (the default)
  kUtf8,      // input decoded by its declared charset, UTF-8 output, lines counted in
              // display columns
};

struct Options {
  int line_length = kDefaultLineLength;  // the longest output line, kMinLineLength..kMaxLineLength
  Mode mode = Mode::kEightBit;
  // UTF-8 mode: the input is UTF-8 whatever its byte-order mark or markup declares
  // (text that the caller has decoded already).
  bool input_is_utf8 = false;
  // Inputs longer than this many bytes are refused; the converter holds a buffer of
  // this size. At least 1.
  std::int32_t largest_input = MaxFileSize;
};

// An input longer than Options::largest_input. Any other content converts.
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
// 32..250, largest input below 1).
class PLAINDOC_API TextConverter {
 public:
  explicit TextConverter(const Options& options = {});
  ~TextConverter();
  TextConverter(TextConverter&&) noexcept;
  TextConverter& operator=(TextConverter&&) noexcept;

  const Options& options() const noexcept;

  // The output text of `html`: every line followed by CR LF. Throws InputTooLarge.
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
