// Walks a file's bytes once, one step at a time: plain bytes and collapsed white
// space go into CurrentLine, tags go to the tag rules, "&" to the reference rules.
// Never reads at or past size_.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/ascii.h"
#include "engine/byte_words.h"
#include "engine/converter.h"
#include "engine/display_columns.h"
#include "engine/tag_table.h"

namespace plaindoc {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr Pos kWord = static_cast<Pos>(kWordBytes);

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

// Copies `raw` into `out` with each run of CR and LF bytes made one space, until
// `out` holds `limit` bytes.
std::string_view CollapseLineBreaks(std::string_view raw, std::size_t limit, std::string& out) {
  out.clear();
  auto from = raw.begin();
  while (from != raw.end() && out.size() < limit) {
    const auto line_break = std::find_if(from, raw.end(), IsLineBreak);
    const auto room = static_cast<std::ptrdiff_t>(limit - out.size());
    out.append(from, line_break - from > room ? from + room : line_break);
    if (line_break == raw.end() || out.size() == limit) break;
    out.push_back(' ');
    from = std::find_if_not(line_break, raw.end(), IsLineBreak);
  }
  return out;
}

// The first position from `from` (> 0) on, before `end`, that ends a stretch of
// text appended as it stands: a tag, a reference, a line end, or outside a
// preformatted block a space right after a space. `end` when there is none.
Pos StretchEnd(const char* data, Pos from, Pos end, bool in_pre) {
  Pos e = from;
  for (; e + kWord <= end; e += kWord) {
    const std::uint64_t word = LoadWord(data + e);
    std::uint64_t stop = BytesEqual(word, '<') | BytesEqual(word, '&') | BytesEqual(word, kCR) |
                         BytesEqual(word, kLF);
    if (!in_pre) {
      const std::uint64_t spaces = BytesEqual(word, ' ');
      stop |= spaces & ((spaces << 8) | (data[e - 1] == ' ' ? 0x80 : 0));
    }
    if (stop != 0) return e + static_cast<Pos>(FirstMarked(stop));
  }
  for (; e < end; ++e) {
    const char c = data[e];
    if (ClassOf(c) == ByteClass::kMarkup || IsLineBreak(c) ||
        (c == ' ' && !in_pre && data[e - 1] == ' ')) {
      return e;
    }
  }
  return end;
}

// The first position from `from` on, before `end`, that is not a space, CR or LF;
// `end` when there is none.
Pos BlanksEnd(const char* data, Pos from, Pos end) {
  Pos e = from;
  for (; e + kWord <= end; e += kWord) {
    const std::uint64_t word = LoadWord(data + e);
    const std::uint64_t others =
        Unmarked(BytesEqual(word, ' ') | BytesEqual(word, kCR) | BytesEqual(word, kLF));
    if (others != 0) return e + static_cast<Pos>(FirstMarked(others));
  }
  while (e < end && ClassOf(data[e]) == ByteClass::kBlank) ++e;
  return e;
}

}  // namespace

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
  link_label_end_ = -1;
  layout_.Clear();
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
  link_label_end_ = -1;
  std::int32_t threshold = ScannedPosition(host_.ProgressThreshold());
  Pos p = 0;
  while (p < size_) {
    // A run of text ends before the next tag or reference, and at the latest with
    // the step that the host wants to hear of: nothing can change the line length
    // or the cancel flag before then. A cut depends only on the first LineLength
    // bytes of the text, so wrapping the run once gives the lines that wrapping
    // after each of its bytes would give.
    Pos end = std::min(size_, threshold - 1);
    // Decoded text is cut into steps only between characters, so that a line is
    // never measured with half a character at its end.
    if (InTextMode()) end = CharacterEnd(end);
    const char c = data_[p];
    Pos e;
    if (c == '<') {
      e = CollectTag(p);  // the commonest step of all, taken without the step's switch
    } else if (ClassOf(c) != ByteClass::kMarkup && end > p + 1) {
      e = TakeTextRun(p, end);
    } else {
      e = TakeStep(p);
    }
    WrapCurrentLine();
    p = e + 1;
    const std::int32_t q = p + 1;
    if (q < threshold) continue;
    host_.ProgressStep(InputPosition(q));
    if (host_.CancelRequested()) break;
    threshold = ScannedPosition(host_.ProgressThreshold());
  }
  // Bytes that decode to nothing (a byte-order mark alone) are still taken whole.
  if (size_ == 0 && input_size_ > 0 && input_size_ + 1 >= host_.ProgressThreshold()) {
    host_.ProgressStep(input_size_ + 1);
  }
  if (InTextMode()) CloseOpenBlocks();
  FlushCurrentLine();
}

void Converter::DecodeInput() {
  const std::string_view text =
      DecodeDocument({data_, static_cast<std::size_t>(size_)}, options_.input_is_utf8, decoding_);
  data_ = text.data();
  size_ = static_cast<std::int32_t>(
      std::min<std::size_t>(text.size(), std::numeric_limits<std::int32_t>::max()));
}

// Positions within the data are scaled; those past it (a step may end one or two
// bytes beyond) stay as far past the file's end.
std::int32_t Converter::InputPosition(std::int32_t q) const {
  if (size_ == input_size_ || size_ == 0) return q;
  if (q > size_) return input_size_ + (q - size_);
  return static_cast<std::int32_t>(std::int64_t{q - 1} * input_size_ / size_ + 1);
}

// Rounded up, so that the host hears of no position below the one it asked for.
std::int32_t Converter::ScannedPosition(std::int32_t q) const {
  if (size_ == input_size_ || input_size_ == 0 || q <= 1) return q;
  if (q > input_size_) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(
        std::int64_t{size_} + (q - input_size_), std::numeric_limits<std::int32_t>::max()));
  }
  return static_cast<std::int32_t>((std::int64_t{q - 1} * size_ + input_size_ - 1) / input_size_ +
                                   1);
}

// The steps for plain bytes and blanks, taken together: each plain byte appended,
// each run of blanks outside a preformatted block appended as one space unless one
// was just written. Stops before a tag, a reference, a line end inside a
// preformatted block, or `end`.
Pos Converter::TakeTextRun(Pos p, Pos end) {
  const char* data = data_;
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
      e = StretchEnd(data, e + 1, end, in_pre);
      line.append(data + start, static_cast<std::size_t>(e - start));
      // Spaces in a preformatted block leave the flag alone; plain bytes clear it.
      if (!in_pre) {
        state_.LastWasSpace = data[e - 1] == ' ';
      } else if (std::string_view(data + start, e - start).find_first_not_of(' ') !=
                 std::string_view::npos) {
        state_.LastWasSpace = false;
      }
    } else if (kind == ByteClass::kMarkup || in_pre) {
      break;  // a tag, a reference, or a line end in a preformatted block
    } else {
      // More blanks: written as one space unless one was just written.
      if (!state_.LastWasSpace) line.push_back(' ');
      state_.LastWasSpace = true;
      e = BlanksEnd(data, e + 1, end);
    }
  }
  // A line end inside a preformatted block at the start is that step itself.
  return e == p ? TakeStep(p) : e - 1;
}

void Converter::WrapCurrentLine() {
  // The line length is asked afresh before every cut; the text is cut from a view
  // and stored back once, so a long run of text costs one pass.
  std::string_view rest = state_.CurrentLine;
  // Fits whatever the line length: no character is wider than its bytes.
  if (rest.size() <= kShortestLineLength) return;
  if (InTextMode()) return WrapCurrentLineInColumns();
  while (rest.size() > static_cast<std::size_t>(host_.LineLength())) rest = WriteThisLine(rest);
  KeepRemainder(rest);
}

void Converter::WrapCurrentLineInColumns() {
  if (InTable()) return MoveTextToCell();
  std::string_view rest = state_.CurrentLine;
  for (;;) {
    std::size_t length = TextWidth();
    if (rest.size() <= length) break;
    const ColumnFit fit = FitText(rest, length, false);
    if (fit.whole) break;
    rest = WriteFittedLine(rest, fit, length);
  }
  KeepRemainder(rest);
}

Pos Converter::TakeStep(Pos p) {
  const char c = data_[p];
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
    default: {
      const Pos last = InTextMode() ? CharacterEnd(p + 1) - 1 : p;
      s.CurrentLine.append(data_ + p, static_cast<std::size_t>(last - p + 1));
      s.LastWasSpace = false;
      return last;
    }
  }
}

Pos Converter::LineBreakInPre(Pos p) {
  if (InTextMode()) return PreLineEnd(p);
  FlushCurrentLine();
  // A CR LF pair, and an LF LF pair, count as one break.
  if (p + 1 < size_ && data_[p + 1] == kLF) return p + 1;
  return p;
}

// The first ">" from `from` on; -1 when there is none. Most tags are short: their
// end is found in the first word without a call.
Pos Converter::FindTagEnd(Pos from) const {
  const char* data = data_;
  if (from + kWord <= size_) {
    const std::uint64_t close = BytesEqual(LoadWord(data + from), '>');
    if (close != 0) return from + static_cast<Pos>(FirstMarked(close));
    from += kWord;
  }
  if (from >= size_) return -1;
  const void* close = std::memchr(data + from, '>', static_cast<std::size_t>(size_ - from));
  return close == nullptr ? -1 : static_cast<Pos>(static_cast<const char*>(close) - data);
}

Pos Converter::CollectTag(Pos p) {
  return InTextMode() ? CollectTagIn<TextMode::kUtf8>(p) : CollectTagIn<TextMode::kEightBit>(p);
}

// One body for both modes, so that the 8-bit mode's tags test the mode once.
template <TextMode kMode>
Pos Converter::CollectTagIn(Pos p) {
  constexpr bool kText = kMode == TextMode::kUtf8;
  // The byte right after "<" always belongs to the tag, even when it is ">"; the
  // first ">" after it ends the tag.
  const char* data = data_;
  if (kText && p == link_label_end_) return EndLinkLabel(p);
  const Pos tag_end = kText ? FindQuotedTagEnd(p + 2) : FindTagEnd(p + 2);
  // No ">" before the end of the data: the tag is dropped.
  if (tag_end < 0) return size_ - 1;

  std::string_view raw(data + p + 1, static_cast<std::size_t>(tag_end - p - 1));
  // Only links look at their tag text past the longest rule prefix; any other tag
  // is matched on its first bytes alone, so only those are collapsed and lowered.
  std::string_view head = raw.substr(0, kLongestTagPrefix);
  std::uint64_t word = 0;
  const bool whole_word = p + 1 + kWord <= size_;
  if (whole_word) word = KeepBytes(LoadWord(data + p + 1), head.size());
  if (!whole_word || (BytesEqual(word, kCR) | BytesEqual(word, kLF)) != 0) {
    if (std::ranges::any_of(head, IsLineBreak)) {
      head = CollapseLineBreaks(raw, kLongestTagPrefix, raw_tag_text_);
    }
    word = PackBytes(head);
  }
  word = LowerAsciiWord(word);
  if constexpr (kText) {
    const Pos end = ApplyElementRules(raw, word, p, tag_end);
    if (end >= 0) return end;
  }
  std::array<char, kWordBytes> lowered;
  StoreWord(lowered.data(), word);
  const std::string_view tag_head(lowered.data(), head.size());
  if (!tag_head.starts_with("a href")) {
    return ApplyTagRulesFor<kMode>(word, tag_head, head, tag_end);
  }

  if (std::ranges::any_of(raw, IsLineBreak))
    raw = CollapseLineBreaks(raw, raw.size(), raw_tag_text_);
  tag_text_.resize(raw.size());
  std::ranges::transform(raw, tag_text_.begin(), LowerAscii);
  return ApplyTagRules(tag_text_, raw, tag_end);
}

}  // namespace plaindoc
