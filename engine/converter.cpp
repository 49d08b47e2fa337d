// The converter's lifetime: made once, reset before each file,
// and ScanDocument, which takes a file's data through the scanner in its mode.
#include "engine/converter.h"

#include <algorithm>

#include "engine/utf8/document_decoding.h"

namespace plaindoc {

Converter::Converter(EngineHost& host, EngineOptions options) : host_(host), options_(options) {}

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
  file_ = data.substr(0, static_cast<std::size_t>(LargestInputOf(options_)));
  data_ = file_.data();
  size_ = static_cast<std::int32_t>(file_.size());
  input_size_ = size_;
  return size_;
}

bool Converter::ScanDocument(std::int32_t size) {
  size_ = std::clamp(size, 0, static_cast<std::int32_t>(file_.size()));
  data_ = file_.data();
  input_size_ = size_;
  if (InTextMode() && !DecodeInput()) return false;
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
  if (InTextMode()) {
    CloseOpenBlocks();
    WriteTargetList();
  }
  FlushCurrentLine();
  return true;
}

bool Converter::DecodeInput() {
  std::string_view text = DecodeDocument({data_, static_cast<std::size_t>(size_)},
                                         options_.input_is_utf8, text_.decoding);
  if (options_.text.main_content) text = text_.main_content.Of(text);
  if (text.size() > static_cast<std::size_t>(kLongestDecodedText)) {
    size_ = 0;
    return false;
  }
  data_ = text.data();
  size_ = static_cast<std::int32_t>(text.size());
  return true;
}

}  // namespace plaindoc
