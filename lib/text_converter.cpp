// The public API over the conversion every front end shares: checks the options
// once, and converts documents in memory, refusing one over the largest size.
#include <string>

#include "batch/file_conversion.h"
#include "batch/fixed_line_length_host.h"
#include "engine/engine_options.h"
#include "plaindoc/plaindoc.h"

namespace plaindoc {

namespace {

EngineOptions EngineOptionsOf(const Options& options) {
  if (options.line_length < kMinLineLength || options.line_length > kMaxLineLength) {
    throw std::invalid_argument("line length " + std::to_string(options.line_length) +
                                " is outside " + std::to_string(kMinLineLength) + ".." +
                                std::to_string(kMaxLineLength));
  }
  if (options.largest_input < 1) {
    throw std::invalid_argument("largest input " + std::to_string(options.largest_input) +
                                " is below 1 byte");
  }
  EngineOptions engine;
  engine.mode = options.mode == Mode::kUtf8 ? TextMode::kUtf8 : TextMode::kEightBit;
  engine.input_is_utf8 = options.input_is_utf8;
  engine.largest_input = options.largest_input;
  return engine;
}

}  // namespace

InputTooLarge::InputTooLarge(std::size_t size, std::int32_t limit)
    : std::length_error("input of " + std::to_string(size) + " bytes is larger than the limit of " +
                        std::to_string(limit) + " bytes"),
      size_(size),
      limit_(limit) {}

InputTooLarge::~InputTooLarge() = default;

struct TextConverter::Impl {
  explicit Impl(const Options& options)
      : options(options), host(options.line_length), conversion(host, EngineOptionsOf(options)) {}

  Options options;
  FixedLineLengthHost host;
  FileConversion conversion;
};

TextConverter::TextConverter(const Options& options) : impl_(std::make_unique<Impl>(options)) {}
TextConverter::~TextConverter() = default;
TextConverter::TextConverter(TextConverter&&) noexcept = default;
TextConverter& TextConverter::operator=(TextConverter&&) noexcept = default;

const Options& TextConverter::options() const noexcept {
  return impl_->options;
}

std::string_view TextConverter::ConvertView(std::string_view html) {
  FileConversion& conversion = impl_->conversion;
  if (!conversion.Load(html)) throw InputTooLarge(html.size(), impl_->options.largest_input);
  conversion.Scan();
  return conversion.Lines().Bytes();
}

std::string TextConverter::Convert(std::string_view html) {
  return std::string(ConvertView(html));
}

std::string Convert(std::string_view html, const Options& options) {
  TextConverter converter(options);
  return converter.Convert(html);
}

const char* Version() noexcept {
  return PLAINDOC_VERSION;
}

}  // namespace plaindoc
