// The converter's lifetime: made once with its buffer, reset before each file,
// and ScanDocument, which takes a file's data through the scanner in its mode.
#include "engine/converter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/utf8/document_decoding.h"

namespace plaindoc {

// The buffer is not cleared: only the bytes below a file's size are ever read.
Converter::Converter(EngineHost& host, EngineOptions options)
    : host_(host),
      options_(options),
      file_buffer_(std::make_unique_for_overwrite<char[]>(
          static_cast<std::size_t>(std::max(options.largest_input, 0)))),
      data_(file_buffer_.get()) {}

void Converter::Reset() {
  state_.CurrentLine.clear();
  state_.InPre = false;
  state_.LastWasSpace = false;
  state_.ListStack.clear();
  centre_lines_ = false;
  output_lines_.Clear();
  link_search_from_ = -1;
  link_end_ = -1;
  text_.Clear();
}

std::int32_t Converter::Load(std::string_view data) {
  Reset();
  const std::size_t size =
      std::min(data.size(), static_cast<std::size_t>(std::max(options_.largest_input, 0)));
  std::memcpy(file_buffer_.get(), data.data(), size);
  data_ = file_buffer_.get();
  size_ = static_cast<std::int32_t>(size);
  input_size_ = size_;
  return size_;
}

void Converter::ScanDocument(std::int32_t size) {
  size_ = std::clamp(size, 0, std::max(options_.largest_input, 0));
  data_ = file_buffer_.get();
  input_size_ = size_;
  if (InTextMode()) DecodeInput();
  link_search_from_ = -1;
  text_.link_label_end = -1;
  if (InTextMode()) {
    TakeSteps<TextMode::kUtf8>();
  } else {
    TakeSteps<TextMode::kEightBit>();
  }
  // Bytes that decode to nothing (a byte-order mark alone) are still taken whole.
  if (size_ == 0 && input_size_ > 0 && input_size_ + 1 >= host_.ProgressThreshold()) {
    host_.ProgressStep(input_size_ + 1);
  }
  if (InTextMode()) CloseOpenBlocks();
  FlushCurrentLine();
}

void Converter::DecodeInput() {
  const std::string_view text = DecodeDocument({data_, static_cast<std::size_t>(size_)},
                                               options_.input_is_utf8, text_.decoding);
  data_ = text.data();
  size_ = static_cast<std::int32_t>(
      std::min<std::size_t>(text.size(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace plaindoc
