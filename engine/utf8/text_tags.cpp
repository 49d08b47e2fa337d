// The UTF-8 mode's "<" as HTML's tokenizer reads it: a tag, whose end is found
// past its quoted values, a comment, a bogus comment or text.
#include <cstdint>
#include <string_view>

#include "engine/converter.h"
#include "engine/scanner/ascii.h"
#include "engine/scanner/byte_blocks.h"
#include "engine/scanner/byte_search.h"
#include "engine/scanner/byte_words.h"
#include "engine/utf8/hidden_elements.h"
#include "engine/utf8/text_elements.h"
#include "engine/utf8/text_tag_end.h"

namespace plaindoc {

namespace {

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
// closed, the first ">" after its quote. Inline in each of its callers: most
// values end in the block after their quote.
[[gnu::always_inline]] inline Pos PastValue(const char* data, Pos q, Pos from, Pos size,
                                            Pos& next) {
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
// cannot swallow the rest of the file. Inline in its callers: the scan's tags
// are read through it.
[[gnu::always_inline]] inline Pos QuotedTagEnd(const char* data, Pos from, Pos size,
                                               TagMarks marks) {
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

BytePos TextTagEnd(const char* data, BytePos from, BytePos size) {
  if (from + static_cast<Pos>(kBlockBytes) > size)
    return QuotedTagEndInTail(data, from, from, size);
  const TagMarks marks{ByteBlock(data + from)};
  const std::uint32_t ends = EndsBeforeQuotes(marks.ends, marks.doubles | marks.singles);
  return ends != 0 ? from + static_cast<Pos>(FirstBit(ends))
                   : QuotedTagEnd(data, from, size, marks);
}

// The UTF-8 mode's tag: "<" read as HTML's tokenizer reads it, the tag's end found
// past its quoted values, and its element's rules looked up once. Its name is
// never collapsed: the rules look at the name alone, and line breaks end it.
Pos Converter::CollectTextTag(Pos p) {
  const char* data = data_;
  // The page title's content is text, up to its end tag.
  if (p < text_.title_text_end) {
    state_.CurrentLine += '<';
    state_.LastWasSpace = false;
    return p;
  }
  if (p == text_.link_label_end) return EndLinkLabel(p);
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
  std::uint32_t first_ds = 0;
  if (whole_block) {
    const ByteBlock block(data + from);
    const TagMarks marks(block);
    const std::uint32_t ends = EndsBeforeQuotes(marks.ends, marks.doubles | marks.singles);
    tag_end = ends != 0 ? from + static_cast<Pos>(FirstBit(ends))
                        : QuotedTagEnd(data, from, size_, marks);
    first_word = block.FirstWord();
    first_ds = block.EqualFolded('d');
  } else {
    tag_end = QuotedTagEndInTail(data, from, from, size_);
  }
  // No ">" before the end of the data: the tag is dropped.
  if (tag_end < 0) return size_ - 1;

  const std::string_view raw(data + from, static_cast<std::size_t>(tag_end - from));
  const std::uint64_t word =
      LowerAsciiWord(whole_block ? KeepBytes(first_word, raw.size()) : PackBytes(raw));
  // An element that a browser does not show, with all its content.
  if ((word & 0xFF) != '/' &&
      (whole_block ? MayHideAfter(raw, first_ds, data + size_) : MayHide(raw, data + size_))) {
    const Pos hidden_end = HiddenElementEnd(raw, tag_end);
    if (hidden_end >= 0) return hidden_end;
  }
  if ((word & 0xFF) == 'a' && IsMarkupBlank(static_cast<char>(word >> 8))) {
    return RenderTextLink(raw, tag_end);
  }
  // One lookup gives the element's rule and its tag rules.
  const TextElement* element = FindElement(raw, word, (word & 0xFF) == '/' ? 1 : 0);
  if (element == nullptr) return tag_end;
  if (element == kLonger) return ApplyLongNamedElementRules(raw, word, tag_end);
  return ApplyRulesOf(*element, raw, word, tag_end);
}

}  // namespace plaindoc
