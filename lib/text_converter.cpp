// The public API over the engine every front end shares: checks the options once,
// and converts documents in memory, read where they lie, refusing one over the
// largest size.
#include <new>
#include <string>

#include "batch/fixed_line_length_host.h"
#include "batch/messages.h"
#include "engine/engine.h"
#include "plaindoc/plaindoc.h"

namespace plaindoc {

namespace {

// Runs while Impl builds its engine, so a bad option throws out of the constructor and no
// converter exists. A line length of 31, for one, gives "line length 31 is outside 32..250". The
// length itself reaches the engine through the host, not through these options.
EngineOptions EngineOptionsOf(const Options& options) {
  if (options.line_length < kMinLineLength || options.line_length > kMaxLineLength) {
    throw std::invalid_argument("line length " + std::to_string(options.line_length) +
                                " is outside " + std::to_string(kMinLineLength) + ".." +
                                std::to_string(kMaxLineLength));
  }
  if (options.largest_input < 0 || options.largest_input > kLargestTextInput) {
    throw std::invalid_argument("largest input " + std::to_string(options.largest_input) +
                                " is outside 0.." + std::to_string(kLargestTextInput) + " bytes");
  }
  if (options.links != LinkTargets::kInline && options.links != LinkTargets::kEnd &&
      options.links != LinkTargets::kNone) {
    throw std::invalid_argument("links " + std::to_string(static_cast<int>(options.links)) +
                                " is not inline, end or none");
  }
  return {.mode = options.mode,
          .input_is_utf8 = options.input_is_utf8,
          .largest_input = options.largest_input,
          .text = {.main_content = options.main_content,
                   .marks = options.marks,
                   .wrap = options.wrap,
                   .links = options.links}};
}

}  // namespace

InputTooLarge::InputTooLarge(std::size_t size, std::int32_t limit)
    : std::length_error(InputTooLargeText(size, limit)), size_(size), limit_(limit) {}

// Defined out of line, so that the type information is emitted in the library and a caller's catch
// matches what the library throws.
InputTooLarge::~InputTooLarge() = default;

// The engine is built on the host, so the host is declared before it and destroyed after it.
// Moving a TextConverter moves only the pointer to this object, so the host keeps its address.
struct TextConverter::Impl {
  explicit Impl(const Options& options)
      : options(options), host(options.line_length), engine(host, EngineOptionsOf(options)) {}

  Options options;
  FixedLineLengthHost host;
  Engine engine;
};

TextConverter::TextConverter(const Options& options) : impl_(std::make_unique<Impl>(options)) {}
TextConverter::~TextConverter() = default;
TextConverter::TextConverter(TextConverter&&) noexcept = default;
TextConverter& TextConverter::operator=(TextConverter&&) noexcept = default;

const Options& TextConverter::options() const noexcept {
  return impl_->options;
}

// Load comes before Scan, and Lines is read only once both succeed; a refusal by either is
// reported with the input's own byte count. `html` must stay valid until the return.
std::string_view TextConverter::ConvertView(std::string_view html) {
  Engine& engine = impl_->engine;
  try {
    if (!engine.Load(html) || !engine.Scan()) {
      throw InputTooLarge(html.size(), engine.LargestInput());
    }
  } catch (const std::bad_alloc&) {
    // Gives up partly grown buffers; InputTooLarge is no bad_alloc and passes by this handler.
    engine.ReleaseStorage();
    throw;
  }
  return engine.Lines().Bytes();
}

std::string TextConverter::Convert(std::string_view html) {
  return std::string(ConvertView(html));
}

// Returns an owned string, since a view would die with the local converter.
std::string Convert(std::string_view html, const Options& options) {
  TextConverter converter(options);
  return converter.Convert(html);
}

const char* Version() noexcept {
  return PLAINDOC_VERSION;
}

}  // namespace plaindoc
