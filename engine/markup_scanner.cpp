// Walks a file's bytes once, one step at a time: plain bytes and collapsed white
// space go into CurrentLine, tags go to the tag rules, "&" to the reference rules.
// Never reads at or past size_.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/ascii.h"
#include "engine/byte_blocks.h"
#include "engine/byte_words.h"
#include "engine/converter.h"
#include "engine/display_columns.h"
#include "engine/tag_table.h"
#include "engine/text_elements.h"
#include "engine/utf8_text.h"

namespace plaindoc {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr Pos kWord = static_cast<Pos>(kWordBytes);

bool IsLineBreak(char c) {
  return c == kCR || c == kLF;
}

// What a byte asks of the scanner: plain bytes are appended unchanged, blanks
// collapse, markup starts a tag or a reference. In the UTF-8 mode some bytes are
// checked as they are taken: those beyond ASCII and control characters.
enum class ByteClass : std::uint8_t { kPlain, kBlank, kMarkup, kChecked };

// In the UTF-8 mode a tab and a form feed are white space too.
constexpr std::array<ByteClass, 256> ByteClasses(bool text_mode) {
  std::array<ByteClass, 256> classes{};
  classes.fill(ByteClass::kPlain);
  if (text_mode) {
    for (std::size_t c = 0; c < classes.size(); ++c) {
      if (NeedsChecking(static_cast<char>(c))) classes[c] = ByteClass::kChecked;
    }
    for (unsigned char c : {'\t', '\f'}) classes[c] = ByteClass::kBlank;
  }
  for (unsigned char c : {' ', '\r', '\n'}) classes[c] = ByteClass::kBlank;
  for (unsigned char c : {'<', '&'}) classes[c] = ByteClass::kMarkup;
  return classes;
}

constexpr std::array<ByteClass, 256> kByteClass = ByteClasses(false);
constexpr std::array<ByteClass, 256> kTextByteClass = ByteClasses(true);

template <TextMode kMode = TextMode::kEightBit>
ByteClass ClassOf(char c) {
  return (kMode == TextMode::kUtf8 ? kTextByteClass : kByteClass)[static_cast<unsigned char>(c)];
}

// Bytes other than markup and the space that end a stretch: line ends, and in the
// UTF-8 mode every byte below the space, DEL and the bytes beyond ASCII.
template <TextMode kMode>
bool EndsStretch(char c) {
  if constexpr (kMode == TextMode::kUtf8) {
    return static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 0x7F;
  }
  return IsLineBreak(c);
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
// text appended as it stands: a tag, a reference, a line end (in the UTF-8 mode
// any byte below the space, DEL or a byte beyond ASCII), or outside a
// preformatted block a space right after a space. `end` when there is none.
template <TextMode kMode>
Pos StretchEnd(const char* data, Pos from, Pos end, bool in_pre) {
  Pos e = from;
  for (; e + kWord <= end; e += kWord) {
    const std::uint64_t word = LoadWord(data + e);
    std::uint64_t stop = BytesEqual(word, '<') | BytesEqual(word, '&');
    if constexpr (kMode == TextMode::kUtf8) {
      stop |= BytesBelow(word, ' ') | (word & 0x8080808080808080) | BytesEqual(word, 0x7F);
    } else {
      stop |= BytesEqual(word, kCR) | BytesEqual(word, kLF);
    }
    if (!in_pre) {
      const std::uint64_t spaces = BytesEqual(word, ' ');
      stop |= spaces & ((spaces << 8) | (data[e - 1] == ' ' ? 0x80 : 0));
    }
    if (stop != 0) return e + static_cast<Pos>(FirstMarked(stop));
  }
  for (; e < end; ++e) {
    const char c = data[e];
    if (ClassOf(c) == ByteClass::kMarkup || EndsStretch<kMode>(c) ||
        (c == ' ' && !in_pre && data[e - 1] == ' ')) {
      return e;
    }
  }
  return end;
}

// The first position from `from` on, before `end`, that is not a space, CR or LF
// (or in the UTF-8 mode a tab or form feed); `end` when there is none.
template <TextMode kMode>
Pos BlanksEnd(const char* data, Pos from, Pos end) {
  Pos e = from;
  for (; e + kWord <= end; e += kWord) {
    const std::uint64_t word = LoadWord(data + e);
    std::uint64_t blanks = BytesEqual(word, ' ') | BytesEqual(word, kCR) | BytesEqual(word, kLF);
    if constexpr (kMode == TextMode::kUtf8)
      blanks |= BytesEqual(word, '\t') | BytesEqual(word, '\f');
    const std::uint64_t others = Unmarked(blanks);
    if (others != 0) return e + static_cast<Pos>(FirstMarked(others));
  }
  while (e < end && ClassOf<kMode>(data[e]) == ByteClass::kBlank) ++e;
  return e;
}

// Whether the quote at q opens an attribute value: an "=" comes before it, blanks
// aside.
bool OpensValue(const char* data, Pos from, Pos q) {
  Pos i = q - 1;
  while (i >= from && IsMarkupBlank(data[i])) --i;
  return i >= from && data[i] == '=';
}

// The ">" bytes of a block (its `ends`) that stand before its first quote; all of
// them when it has no quote, for which the first quote's mask is all ones.
constexpr std::uint32_t EndsBeforeQuotes(std::uint32_t ends, std::uint32_t quotes) {
  return ends & ((quotes & (~quotes + 1)) - 1);
}

// The first `c` from `from` on, before `size`; -1 when there is none. Most values
// are short: their end is found in the first blocks without a call.
Pos FindByte(const char* data, Pos from, Pos size, char c) {
  constexpr Pos kBlock = static_cast<Pos>(kBlockBytes);
  for (int blocks = 0; blocks < 4 && from + kBlock <= size; ++blocks, from += kBlock) {
    const std::uint32_t found = ByteBlock(data + from).Equal(c);
    if (found != 0) return from + static_cast<Pos>(FirstBit(found));
  }
  if (from >= size) return -1;
  const void* at = std::memchr(data + from, c, static_cast<std::size_t>(size - from));
  return at == nullptr ? -1 : static_cast<Pos>(static_cast<const char*>(at) - data);
}

// What a tag's end is found by in a block of its bytes: its quotes of both kinds,
// its ">" bytes, and its "=" bytes, which a value's opening quote follows.
struct TagMarks {
  std::uint32_t doubles;
  std::uint32_t singles;
  std::uint32_t ends;
  std::uint32_t equals;

  explicit TagMarks(const ByteBlock& block)
      : doubles(block.Equal('"')),
        singles(block.Equal('\'')),
        ends(block.Equal('>')),
        equals(block.Equal('=')) {}
};

// Bit i set where an odd number of bits 0..i of `quotes` are set: from each
// opening quote up to, not with, its partner, when the quotes pair in order.
constexpr std::uint32_t InsideQuotes(std::uint32_t quotes) {
  quotes ^= quotes << 1;
  quotes ^= quotes << 2;
  quotes ^= quotes << 4;
  quotes ^= quotes << 8;
  return quotes;
}

// What a block of a tag's bytes tells of the tag's end: where it is, -1 for
// nowhere, or kNextBlock when the search goes on at `next`.
constexpr Pos kNextBlock = -2;

// Past the value whose opening quote is at q and whose partner is looked for from
// `from` on: kNextBlock with `next` just after the partner; for a value never
// closed, the first ">" after its quote.
Pos PastValue(const char* data, Pos q, Pos from, Pos size, Pos& next) {
  const Pos close = FindByte(data, from, size, data[q]);
  if (close < 0) return FindByte(data, q + 1, size, '>');
  next = close + 1;
  return kNextBlock;
}

// QuotedTagEnd's search from `i` on, where no whole block is left.
Pos QuotedTagEndInTail(const char* data, Pos from, Pos i, Pos size) {
  while (i < size) {
    if (data[i] == '>') return i;
    Pos next = i + 1;
    if ((data[i] == '"' || data[i] == '\'') && OpensValue(data, from, i)) {
      const Pos end = PastValue(data, i, i + 1, size, next);
      if (end != kNextBlock) return end;
    }
    i = next;
  }
  return -1;
}

// Whether the block's quotes are of one kind and each value's opening quote
// stands right after its "=", as in most tags: then they pair in order.
bool PairsInOrder(const TagMarks& marks, std::uint32_t inside) {
  const std::uint32_t quotes = marks.doubles | marks.singles;
  return (marks.doubles == 0 || marks.singles == 0) &&
         (quotes & inside & ~(marks.equals << 1)) == 0;
}

// The block's quotes paired in order: the values are told apart at once.
Pos EndAmongPairedQuotes(const char* data, Pos i, Pos size, const TagMarks& marks,
                         std::uint32_t inside, Pos& next) {
  const std::uint32_t end = marks.ends & ~inside;
  if (end != 0) return i + static_cast<Pos>(FirstBit(end));
  if (((inside >> (kBlockBytes - 1)) & 1) == 0) return kNextBlock;
  // The last value goes on past the block.
  const Pos q = i + static_cast<Pos>(LastBit(marks.doubles | marks.singles));
  return PastValue(data, q, i + static_cast<Pos>(kBlockBytes), size, next);
}

// Any other block: its quotes taken in turn. A quote that opens a value is
// skipped to its partner, within the block's masks while the partner is in it.
[[gnu::noinline]] Pos EndAmongQuotesInTurn(const char* data, Pos from, Pos i, Pos size,
                                           TagMarks marks, Pos& next) {
  for (;;) {
    const std::uint32_t quotes = marks.doubles | marks.singles;
    // A ">" before the first quote left ends the tag.
    const std::uint32_t end = EndsBeforeQuotes(marks.ends, quotes);
    if (end != 0) return i + static_cast<Pos>(FirstBit(end));
    if (quotes == 0) return kNextBlock;
    const std::size_t q = FirstBit(quotes);
    const std::uint32_t through_q = (std::uint32_t{2} << q) - 1;
    if (!OpensValue(data, from, i + static_cast<Pos>(q))) {
      marks.doubles &= ~through_q;
      marks.singles &= ~through_q;
      continue;
    }
    const std::uint32_t partners =
        ((marks.doubles & through_q) != 0 ? marks.doubles : marks.singles) & ~through_q;
    if (partners == 0) {
      // The value goes on past the block.
      return PastValue(data, i + static_cast<Pos>(q), i + static_cast<Pos>(kBlockBytes), size,
                       next);
    }
    const std::uint32_t through_partner = (std::uint32_t{2} << FirstBit(partners)) - 1;
    marks.doubles &= ~through_partner;
    marks.singles &= ~through_partner;
    marks.ends &= ~through_partner;
  }
}

// The ">" that ends the tag whose text starts at `from`, where a ">" inside a
// quoted attribute value does not end it; -1 when there is none. One pass, a block
// at a time from `marks`, those of the block at `from`. A value that is never
// closed leaves the first ">" after its quote as the end, so that one stray quote
// cannot swallow the rest of the file.
Pos QuotedTagEnd(const char* data, Pos from, Pos size, TagMarks marks) {
  constexpr Pos kBlock = static_cast<Pos>(kBlockBytes);
  for (Pos i = from;; marks = TagMarks(ByteBlock(data + i))) {
    Pos next = i + kBlock;
    const std::uint32_t inside = InsideQuotes(marks.doubles | marks.singles);
    const Pos end = PairsInOrder(marks, inside)
                        ? EndAmongPairedQuotes(data, i, size, marks, inside, next)
                        : EndAmongQuotesInTurn(data, from, i, size, marks, next);
    if (end != kNextBlock) return end;
    i = next;
    if (i + kBlock > size) return QuotedTagEndInTail(data, from, i, size);
  }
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
  emphasis_kept_.clear();
  layout_.Clear();
  end_targets_.Clear();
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
}

template <TextMode kMode>
void Converter::TakeSteps() {
  constexpr bool kText = kMode == TextMode::kUtf8;
  std::int32_t threshold = 0;
  // A run of text ends before the next tag or reference, and at the latest with
  // the step that the host wants to hear of: nothing can change the line length
  // or the cancel flag before then. A cut depends only on the first LineLength
  // bytes of the text, so wrapping the run once gives the lines that wrapping
  // after each of its bytes would give.
  Pos end = 0;
  const auto hear_threshold = [&] {
    threshold = ScannedPosition(host_.ProgressThreshold());
    end = std::min(size_, threshold - 1);
    // Decoded text is cut into steps only between characters, so that a line is
    // never measured with half a character at its end.
    if constexpr (kText) end = CharacterEnd(end);
  };
  hear_threshold();
  Pos p = 0;
  while (p < size_) {
    const char c = data_[p];
    Pos e;
    if (c == '<') {
      e = CollectTag(p);  // the commonest step of all, taken without the step's switch
    } else if (ClassOf(c) != ByteClass::kMarkup && end > p + 1) {
      e = TakeTextRun<kMode>(p, end);
    } else {
      e = TakeStep(p);
    }
    WrapCurrentLine<kMode>();
    p = e + 1;
    const std::int32_t q = p + 1;
    if (q < threshold) continue;
    host_.ProgressStep(InputPosition(q));
    if (host_.CancelRequested()) break;
    hear_threshold();
  }
}

void Converter::DecodeInput() {
  std::string_view text =
      DecodeDocument({data_, static_cast<std::size_t>(size_)}, options_.input_is_utf8, decoding_);
  if (options_.text.main_content) text = main_content_.Of(text);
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
// was just written. Stops before a tag, a reference, a line end (or in the UTF-8
// mode a tab) inside a preformatted block, or `end`.
template <TextMode kMode>
Pos Converter::TakeTextRun(Pos p, Pos end) {
  const char* data = data_;
  std::string& line = state_.CurrentLine;
  const bool in_pre = state_.InPre;
  Pos e = p;
  while (e < end) {
    const char c = data[e];
    const ByteClass kind = ClassOf<kMode>(c);
    if (kind == ByteClass::kPlain || (c == ' ' && (in_pre || !state_.LastWasSpace))) {
      // A stretch that is appended as it stands: plain bytes, and spaces that are
      // kept (every space in a preformatted block, a single space elsewhere).
      const Pos start = e;
      e = StretchEnd<kMode>(data, e + 1, end, in_pre);
      line.append(data + start, static_cast<std::size_t>(e - start));
      // Spaces in a preformatted block leave the flag alone; plain bytes clear it.
      if (!in_pre) {
        state_.LastWasSpace = data[e - 1] == ' ';
      } else if (std::string_view(data + start, e - start).find_first_not_of(' ') !=
                 std::string_view::npos) {
        state_.LastWasSpace = false;
      }
    } else if (kMode == TextMode::kUtf8 && kind == ByteClass::kChecked) {
      // Characters beyond ASCII and control characters, repaired where they must be.
      const std::size_t before = line.size();
      e += static_cast<Pos>(AppendCheckedText({data + e, static_cast<std::size_t>(end - e)}, line));
      if (line.size() != before) state_.LastWasSpace = false;
    } else if (kind == ByteClass::kMarkup || in_pre) {
      break;  // a tag, a reference, or a line end, tab or form feed in a preformatted block
    } else {
      // More blanks: written as one space unless one was just written.
      if (!state_.LastWasSpace) line.push_back(' ');
      state_.LastWasSpace = true;
      e = BlanksEnd<kMode>(data, e + 1, end);
    }
  }
  // A line end or tab inside a preformatted block at the start is that step itself.
  return e == p ? TakeStep(p) : e - 1;
}

template <TextMode kMode>
void Converter::WrapCurrentLine() {
  const std::size_t size = state_.CurrentLine.size();
  if constexpr (kMode == TextMode::kUtf8) {
    // Fits whatever the line length and margin: no character is wider than its
    // bytes, and no margin leaves fewer than kNarrowestText columns.
    if (size <= kNarrowestText) return;
    if (InTable()) {
      // A cell's text is laid out when its table ends: it is only moved along.
      if (size > kShortestLineLength) MoveTextToCell();
      return;
    }
    // Most steps leave a line that still fits the width left: told here, without
    // a call, as the width loop's first test would tell it. A wider line is cut
    // as soon as it passes the width left, as a byte-at-a-time scan cuts it: a
    // tab in a preformatted block is placed by the column it reaches.
    if (size <= TextWidth() || Unwrapped()) return;
    WrapCurrentLineInColumns();
  } else {
    // Fits whatever the line length: no character is wider than its bytes.
    if (size <= kShortestLineLength) return;
    // The line length is asked afresh before every cut; the text is cut from a
    // view and stored back once, so a long run of text costs one pass.
    std::string_view rest = state_.CurrentLine;
    while (rest.size() > static_cast<std::size_t>(host_.LineLength())) rest = WriteThisLine(rest);
    KeepRemainder(rest);
  }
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
    case '\t':
    case '\f':
      if (InTextMode()) {
        AppendWhiteSpace(c);
        return p;
      }
      [[fallthrough]];
    default: {
      if (InTextMode() && NeedsChecking(c)) {
        // One character, repaired where it must be.
        const std::size_t before = s.CurrentLine.size();
        const Pos last =
            p +
            static_cast<Pos>(AppendCheckedText(
                {data_ + p, static_cast<std::size_t>(CharacterEnd(p + 1) - p)}, s.CurrentLine)) -
            1;
        if (s.CurrentLine.size() != before) s.LastWasSpace = false;
        return last;
      }
      s.CurrentLine.push_back(c);
      s.LastWasSpace = false;
      return p;
    }
  }
}

void Converter::AppendWhiteSpace(char c) {
  ConversionState& s = state_;
  if (!s.InPre) {
    if (!s.LastWasSpace) s.CurrentLine.push_back(' ');
    s.LastWasSpace = true;
  } else if (c == '\t') {
    // Counted from the start of the preformatted line, part of which may already
    // stand in its table cell.
    std::size_t column = DisplayColumns(s.CurrentLine);
    if (InTable() && layout_.text_open) column += layout_.open_text_columns;
    s.CurrentLine.append(8 - column % 8, ' ');
  } else if (c == kLF) {
    EndPreLine();
  } else {
    s.CurrentLine.push_back(' ');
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
// end is found in the first block without a call.
Pos Converter::FindTagEnd(Pos from) const {
  return FindByte(data_, from, size_, '>');
}

Pos Converter::CollectTag(Pos p) {
  return InTextMode() ? CollectTextTag(p) : CollectTagIn(p);
}

// As HTML's tokenizer reads it: only a letter, or "/" and a letter, after "<"
// start a tag. "<!--" opens a comment; "</>" is nothing; "<!", "<?" and "</" with
// anything else open a bogus comment up to the next ">". Any other "<" is text.
Pos Converter::MarkupOtherThanTag(Pos p) {
  const char* data = data_;
  const char next = p + 1 < size_ ? data[p + 1] : '\0';
  if (IsAsciiLetter(next)) return -1;
  if (next == '/' && p + 2 < size_) {
    if (IsAsciiLetter(data[p + 2])) return -1;
    return data[p + 2] == '>' ? p + 2 : BogusCommentEnd(p + 2);
  }
  if (next == '!') {
    if (p + 3 < size_ && data[p + 2] == '-' && data[p + 3] == '-') return CommentEnd(p);
    return BogusCommentEnd(p + 2);
  }
  if (next == '?') return BogusCommentEnd(p + 2);
  // Text, and so is "</" at the end of the data.
  state_.CurrentLine += next == '/' ? "</" : "<";
  state_.LastWasSpace = false;
  return next == '/' ? p + 1 : p;
}

// The ">" that ends a bogus comment whose text starts at `from`; the last position
// when there is none.
Pos Converter::BogusCommentEnd(Pos from) const {
  const Pos end = from < size_ ? FindTagEnd(from) : -1;
  return end < 0 ? size_ - 1 : end;
}

// The UTF-8 mode's tag: "<" read as HTML's tokenizer reads it, the tag's end found
// past its quoted values, and its element's rules looked up once. Its name is
// never collapsed: the rules look at the name alone, and line breaks end it.
Pos Converter::CollectTextTag(Pos p) {
  const char* data = data_;
  if (p == link_label_end_) return EndLinkLabel(p);
  // Most "<" start a tag: a letter, or "/" and a letter, follow.
  const bool starts_tag = p + 2 < size_ && (IsAsciiLetter(data[p + 1]) ||
                                            (data[p + 1] == '/' && IsAsciiLetter(data[p + 2])));
  if (!starts_tag) {
    const Pos other = MarkupOtherThanTag(p);
    if (other >= 0) return other;
  }
  // Most tags end in their first block, before any quote. The block starts with
  // the tag's text, whose first byte is neither a quote nor a ">"; its first word
  // holds the name.
  const Pos from = p + 1;
  const bool whole_block = from + static_cast<Pos>(kBlockBytes) <= size_;
  Pos tag_end = -1;
  std::uint64_t first_word = 0;
  if (whole_block) {
    const ByteBlock block(data + from);
    const TagMarks marks(block);
    const std::uint32_t ends = EndsBeforeQuotes(marks.ends, marks.doubles | marks.singles);
    tag_end = ends != 0 ? from + static_cast<Pos>(FirstBit(ends))
                        : QuotedTagEnd(data, from, size_, marks);
    first_word = block.FirstWord();
  } else {
    tag_end = QuotedTagEndInTail(data, from, from, size_);
  }
  // No ">" before the end of the data: the tag is dropped.
  if (tag_end < 0) return size_ - 1;

  const std::string_view raw(data + from, static_cast<std::size_t>(tag_end - from));
  const std::uint64_t word =
      LowerAsciiWord(whole_block ? KeepBytes(first_word, raw.size()) : PackBytes(raw));
  if ((word & 0xFF) == 'a' && IsMarkupBlank(static_cast<char>(word >> 8))) {
    return RenderTextLink(raw, tag_end);
  }
  // One lookup gives the element's rule and its tag rules.
  const TextElement* element = FindElement(raw, word, (word & 0xFF) == '/' ? 1 : 0);
  if (element == nullptr) return tag_end;
  if (element == kLonger) return ApplyLongNamedElementRules(raw, word, tag_end);
  return ApplyRulesOf(*element, raw, word, tag_end);
}

// The 8-bit mode's tag: the first ">" after "<" and the byte that follows it ends it.
Pos Converter::CollectTagIn(Pos p) {
  const char* data = data_;
  const Pos tag_end = FindTagEnd(p + 2);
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
  std::array<char, kWordBytes> lowered;
  StoreWord(lowered.data(), word);
  const std::string_view tag_head(lowered.data(), head.size());
  if (!tag_head.starts_with("a href")) {
    return ApplyTagRulesFor<TextMode::kEightBit>(word, tag_head, head, tag_end);
  }

  if (std::ranges::any_of(raw, IsLineBreak))
    raw = CollapseLineBreaks(raw, raw.size(), raw_tag_text_);
  tag_text_.resize(raw.size());
  std::ranges::transform(raw, tag_text_.begin(), LowerAscii);
  return ApplyTagRules(tag_text_, raw, tag_end);
}

}  // namespace plaindoc
