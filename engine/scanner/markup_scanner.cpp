// Walks a file's bytes once, one step at a time: plain bytes and collapsed white
// space go into CurrentLine, tags go to the tag rules, "&" to the reference rules.
// Never reads at or past size_.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "engine/converter.h"
#include "engine/scanner/ascii.h"
#include "engine/scanner/byte_search.h"
#include "engine/scanner/byte_words.h"
#include "engine/utf8/utf8_text.h"

namespace plaindoc {

namespace {

constexpr Pos kWord = static_cast<Pos>(kWordBytes);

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

}  // namespace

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
      // A cell's text is laid out when its table ends: it is only moved along,
      // but not while a mark is open, which its end tag may still take back or
      // rewrite in CurrentLine, unless the text passes the line's length.
      const bool marks_open = !text_.emphasis.Empty() || !text_.set_apart.Empty();
      const bool due =
          marks_open ? size > static_cast<std::size_t>(host_.LineLength()) : size > kMinLineLength;
      if (due && !TargetWaits()) MoveTextToCell();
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
    if (size <= kMinLineLength) return;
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

// The loop of each mode, which ScanDocument runs.
template void Converter::TakeSteps<TextMode::kEightBit>();
template void Converter::TakeSteps<TextMode::kUtf8>();

}  // namespace plaindoc
