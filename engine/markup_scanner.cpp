// Walks a file's bytes once, one step at a time: plain bytes and collapsed white
// space go into CurrentLine, tags go to the tag rules, "&" to the reference rules.
// Never reads at or past size_.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/ascii.h"
#include "engine/converter.h"

namespace plaindoc {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;

bool IsLineBreak(char c) {
  return c == kCR || c == kLF;
}

// The bytes that a step appends unchanged: all but "<", "&", space, CR and LF.
constexpr std::array<bool, 256> kPlainByte = [] {
  std::array<bool, 256> plain{};
  plain.fill(true);
  for (unsigned char c : {'<', '&', ' ', '\r', '\n'}) plain[c] = false;
  return plain;
}();

}  // namespace

Converter::Converter(EngineHost& host)
    : host_(host), file_buffer_(std::make_unique<char[]>(MaxFileSize)) {}

void Converter::Reset() {
  state_.CurrentLine.clear();
  state_.InPre = false;
  state_.LastWasSpace = false;
  state_.ListStack.clear();
  centre_lines_ = false;
  output_lines_.Clear();
  link_search_from_ = -1;
  link_end_ = -1;
}

std::int32_t Converter::Load(std::string_view data) {
  Reset();
  const std::size_t size = std::min(data.size(), static_cast<std::size_t>(MaxFileSize));
  std::memcpy(file_buffer_.get(), data.data(), size);
  size_ = static_cast<std::int32_t>(size);
  return size_;
}

void Converter::ScanDocument(std::int32_t size) {
  size_ = std::clamp(size, 0, MaxFileSize);
  link_search_from_ = -1;
  std::int32_t threshold = host_.ProgressThreshold();
  Pos p = 0;
  while (p < size_) {
    // A run of plain bytes ends before the next byte that needs a decision, and at
    // the latest with the step that the host wants to hear of: nothing can change
    // the line length or the cancel flag before then, so taking the run in one go
    // gives the same lines as taking it a byte at a time.
    const Pos e = kPlainByte[static_cast<unsigned char>(file_buffer_[p])]
                      ? TakePlainRun(p, std::max(p + 1, std::min(size_, threshold - 1)))
                      : TakeStep(p);
    WrapCurrentLine();
    p = e + 1;
    const std::int32_t q = p + 1;
    if (q < threshold) continue;
    host_.ProgressStep(q);
    if (host_.CancelRequested()) break;
    threshold = host_.ProgressThreshold();
  }
  FlushCurrentLine();
}

Pos Converter::TakePlainRun(Pos p, Pos end) {
  const unsigned char* data = reinterpret_cast<const unsigned char*>(file_buffer_.get());
  Pos e = p + 1;
  while (e < end && kPlainByte[data[e]]) ++e;
  state_.CurrentLine.append(file_buffer_.get() + p, static_cast<std::size_t>(e - p));
  state_.LastWasSpace = false;
  return e - 1;
}

void Converter::WrapCurrentLine() {
  // The line length is asked afresh before every cut; the text is cut from a view
  // and stored back once, so a long run of text costs one pass.
  std::string_view rest = state_.CurrentLine;
  while (rest.size() > static_cast<std::size_t>(host_.LineLength())) rest = WriteThisLine(rest);
  KeepRemainder(rest);
}

Pos Converter::TakeStep(Pos p) {
  const char c = file_buffer_[p];
  ConversionState& s = state_;
  switch (c) {
    case '<':
      return CollectTag(p);
    case '&':
      return ApplyReferenceRules(p);
    case ' ':
      if (s.InPre) {
        s.CurrentLine.push_back(' ');
      } else if (!s.LastWasSpace) {
        s.CurrentLine.push_back(' ');
        s.LastWasSpace = true;
      }
      return p;
    case kCR:
    case kLF:
      if (s.InPre) return LineBreakInPre(p);
      if (!s.LastWasSpace) {
        s.CurrentLine.push_back(' ');
        s.LastWasSpace = true;
      }
      return p;
    default:
      s.CurrentLine.push_back(c);
      s.LastWasSpace = false;
      return p;
  }
}

Pos Converter::LineBreakInPre(Pos p) {
  FlushCurrentLine();
  // A CR LF pair, and an LF LF pair, count as one break.
  if (p + 1 < size_ && file_buffer_[p + 1] == kLF) return p + 1;
  return p;
}

Pos Converter::CollectTag(Pos p) {
  raw_tag_text_.clear();
  bool last_was_break = false;
  // The byte right after "<" always belongs to the tag, even when it is ">"; every
  // later ">" ends it.
  for (Pos q = p + 1; q < size_;) {
    const char c = file_buffer_[q];
    if (IsLineBreak(c)) {
      if (!last_was_break) raw_tag_text_.push_back(' ');
      last_was_break = true;
    } else {
      raw_tag_text_.push_back(c);
      last_was_break = false;
    }
    ++q;
    if (q < size_ && file_buffer_[q] == '>') {
      tag_text_.resize(raw_tag_text_.size());
      std::transform(raw_tag_text_.begin(), raw_tag_text_.end(), tag_text_.begin(), LowerAscii);
      return ApplyTagRules(tag_text_, raw_tag_text_, q);
    }
  }
  return size_ - 1;  // no ">" before the end of the data: the tag is dropped
}

}  // namespace plaindoc
