// Walks a file's bytes once, one step at a time: plain bytes and collapsed white
// space go into CurrentLine, tags go to the tag rules, "&" to the reference rules.
// Never reads at or past size_.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/ascii.h"
#include "engine/converter.h"
#include "engine/tag_table.h"

namespace plaindoc {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;

bool IsLineBreak(char c) {
  return c == kCR || c == kLF;
}

// What a byte asks of the scanner: plain bytes are appended unchanged, blanks
// collapse, markup starts a tag or a reference.
enum class ByteClass : std::uint8_t { kPlain, kBlank, kMarkup };

constexpr std::array<ByteClass, 256> kByteClass = [] {
  std::array<ByteClass, 256> classes{};
  classes.fill(ByteClass::kPlain);
  for (unsigned char c : {' ', '\r', '\n'}) classes[c] = ByteClass::kBlank;
  for (unsigned char c : {'<', '&'}) classes[c] = ByteClass::kMarkup;
  return classes;
}();

ByteClass ClassOf(char c) {
  return kByteClass[static_cast<unsigned char>(c)];
}

}  // namespace

// The buffer is not cleared: only the bytes below a file's size are ever read.
Converter::Converter(EngineHost& host)
    : host_(host), file_buffer_(std::make_unique_for_overwrite<char[]>(MaxFileSize)) {}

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
    // A run of text ends before the next tag or reference, and at the latest with
    // the step that the host wants to hear of: nothing can change the line length
    // or the cancel flag before then. A cut depends only on the first LineLength
    // bytes of the text, so wrapping the run once gives the lines that wrapping
    // after each of its bytes would give.
    const Pos end = std::min(size_, threshold - 1);
    const Pos e = ClassOf(file_buffer_[p]) != ByteClass::kMarkup && end > p + 1
                      ? TakeTextRun(p, end)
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

// The steps for plain bytes and blanks, taken together: each plain byte appended,
// each run of blanks outside a preformatted block appended as one space unless one
// was just written. Stops before a tag, a reference, a line end inside a
// preformatted block, or `end`.
Pos Converter::TakeTextRun(Pos p, Pos end) {
  const char* data = file_buffer_.get();
  std::string& line = state_.CurrentLine;
  const bool in_pre = state_.InPre;
  Pos e = p;
  while (e < end) {
    const char c = data[e];
    const ByteClass kind = ClassOf(c);
    if (kind == ByteClass::kPlain || (c == ' ' && (in_pre || !state_.LastWasSpace))) {
      // A stretch that is appended as it stands: plain bytes, and spaces that are
      // kept (every space in a preformatted block, a single space elsewhere).
      const Pos start = e;
      bool last_was_space = c == ' ';
      bool any_plain = !last_was_space;
      for (++e; e < end; ++e) {
        const char d = data[e];
        if (ClassOf(d) == ByteClass::kPlain) {
          last_was_space = false;
          any_plain = true;
        } else if (d == ' ' && (in_pre || !last_was_space)) {
          last_was_space = true;
        } else {
          break;
        }
      }
      line.append(data + start, static_cast<std::size_t>(e - start));
      // Spaces in a preformatted block leave the flag alone; plain bytes clear it.
      if (!in_pre) {
        state_.LastWasSpace = last_was_space;
      } else if (any_plain) {
        state_.LastWasSpace = false;
      }
    } else if (kind == ByteClass::kMarkup || in_pre) {
      break;  // a tag, a reference, or a line end in a preformatted block
    } else {
      // More blanks: written as one space unless one was just written.
      if (!state_.LastWasSpace) line.push_back(' ');
      state_.LastWasSpace = true;
      while (++e < end && ClassOf(data[e]) == ByteClass::kBlank) {
      }
    }
  }
  // A line end inside a preformatted block at the start is that step itself.
  return e == p ? TakeStep(p) : e - 1;
}

void Converter::WrapCurrentLine() {
  // The line length is asked afresh before every cut; the text is cut from a view
  // and stored back once, so a long run of text costs one pass.
  std::string_view rest = state_.CurrentLine;
  if (rest.size() <= kShortestLineLength) return;  // fits whatever the line length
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
  // The byte right after "<" always belongs to the tag, even when it is ">"; the
  // first ">" after it ends the tag.
  const char* data = file_buffer_.get();
  if (p + 2 >= size_) return size_ - 1;
  const void* close = std::memchr(data + p + 2, '>', static_cast<std::size_t>(size_ - p - 2));
  // No ">" before the end of the data: the tag is dropped.
  if (close == nullptr) return size_ - 1;
  const Pos tag_end = static_cast<Pos>(static_cast<const char*>(close) - data);

  std::string_view raw(data + p + 1, static_cast<std::size_t>(tag_end - p - 1));
  if (raw.find('\n') != std::string_view::npos || raw.find('\r') != std::string_view::npos) {
    // Each run of CR and LF bytes becomes one space.
    raw_tag_text_.clear();
    bool last_was_break = false;
    for (const char c : raw) {
      if (!IsLineBreak(c)) {
        raw_tag_text_.push_back(c);
      } else if (!last_was_break) {
        raw_tag_text_.push_back(' ');
      }
      last_was_break = IsLineBreak(c);
    }
    raw = raw_tag_text_;
  }
  // Only links look at their tag text past the longest rule prefix; any other tag
  // is matched on its first bytes alone, so only those are lowered.
  const bool link = raw.size() >= 6 && LowerAscii(raw[0]) == 'a' && raw[1] == ' ' &&
                    LowerAscii(raw[2]) == 'h' && LowerAscii(raw[3]) == 'r' &&
                    LowerAscii(raw[4]) == 'e' && LowerAscii(raw[5]) == 'f';
  const std::size_t lowered = link ? raw.size() : std::min(raw.size(), kLongestTagPrefix);
  tag_text_.resize(lowered);
  std::transform(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(lowered), tag_text_.begin(),
                 LowerAscii);
  return ApplyTagRules(tag_text_, raw, tag_end);
}

}  // namespace plaindoc
