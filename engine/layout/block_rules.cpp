// The UTF-8 mode's block layout, element by element: paragraphs, headings, rules
// and pre set apart by blank lines; lists, definitions and quotes open blocks that
// indent their lines. An item, a definition or a paragraph left open ends where
// HTML ends it: at the next of its kind, or with the block around it.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/converter.h"
#include "engine/layout/list_markers.h"
#include "engine/scanner/ascii.h"
#include "engine/scanner/byte_words.h"
#include "engine/utf8/tag_attributes.h"
#include "engine/utf8/text_elements.h"

namespace plaindoc {

namespace {

using Kind = Frame::Kind;

// Columns that a list, a definition and a quote indent their content by.
constexpr std::uint32_t kListIndent = 2;
constexpr std::uint32_t kDefinitionIndent = 4;
constexpr std::uint32_t kQuoteIndent = 4;
// An ordered list's numbers stand right-aligned in at least this many columns,
// the blank after them included, so that items up to 99 line up.
constexpr std::uint32_t kNumberColumns = 4;

}  // namespace

Pos Converter::ApplyLayoutRule(const TextElement& element, bool closing,
                               std::string_view RawTagText, std::uint64_t head, Pos TagEnd) {
  const ElementRule& rule = kElementRules[element.element];
  switch (rule.role) {
    case LayoutRole::kLineBlock:
      EndBlock();
      break;
    case LayoutRole::kHidden:
      if (!closing) return RawTextEnd(rule.name, TagEnd + 1);
      break;
    case LayoutRole::kParagraph:
    case LayoutRole::kBlock:
      ParagraphRule();
      break;
    case LayoutRole::kLineBreak:
      LineBreakRule();
      break;
    case LayoutRole::kRule:
      RuleRule();
      break;
    case LayoutRole::kHeading:
      return HeadingRule(element, closing, RawTagText, head, TagEnd);
    case LayoutRole::kPre:
      PreRule(closing, TagEnd);
      break;
    case LayoutRole::kList:
      ListRule(closing, RawTagText, TagEnd);
      break;
    case LayoutRole::kListItem:
      ListItemRule(closing, RawTagText);
      break;
    case LayoutRole::kDefinitionList:
      DefinitionListRule(closing);
      break;
    case LayoutRole::kTerm:
      TermRule(closing);
      break;
    case LayoutRole::kDefinition:
      DefinitionRule(closing);
      break;
    case LayoutRole::kQuote:
      QuoteRule(closing);
      break;
    case LayoutRole::kTable:
      TableRule(closing);
      break;
    case LayoutRole::kRowGroup:
      RowGroupRule();
      break;
    case LayoutRole::kRow:
      RowRule(closing);
      break;
    case LayoutRole::kCell:
      CellRule(closing, LowerAscii(RawTagText[closing ? 2 : 1]) == 'h', RawTagText);
      break;
    case LayoutRole::kCaption:
      CaptionRule(closing);
      break;
    case LayoutRole::kSetApart:
      SetApartRule(rule.marks, closing);
      break;
    case LayoutRole::kImage:
      return closing ? TagEnd : ImageRule(RawTagText, TagEnd);
    case LayoutRole::kSvg:
      SvgRule(closing, RawTagText);
      break;
    case LayoutRole::kSvgText:
      return SvgTextRule(element, closing, RawTagText, head, TagEnd);
    case LayoutRole::kInput:
      return closing ? TagEnd : InputRule(RawTagText, TagEnd);
    case LayoutRole::kButton:
      return ButtonRule(closing, RawTagText, TagEnd);
    case LayoutRole::kSelect:
      return closing ? TagEnd : SelectRule(RawTagText, TagEnd);
    case LayoutRole::kTextArea:
      return closing ? TagEnd : TextAreaRule(RawTagText, TagEnd);
  }
  return TagEnd;
}

// The pending text is written as a line of its own unless it is blank; blanks that
// follow collapse into the block's edge. In a cell, blanks after text that has
// already gone to its open block are part of that text: they go there too, so
// that where the text was cut off from CurrentLine changes nothing.
void Converter::EndBlock() {
  std::string& line = state_.CurrentLine;
  if (line.find_first_not_of(' ') != std::string::npos || (InTable() && text_.layout.text_open)) {
    FlushCurrentLine();
  } else {
    line.clear();
  }
  if (InTable()) text_.layout.text_open = false;  // text already in its cell ends there
  state_.LastWasSpace = true;
}

void Converter::ParagraphRule() {
  EndText();
  WantBlank();
}

// An empty line when nothing is pending.
void Converter::LineBreakRule() {
  const bool pending = state_.CurrentLine.find_first_not_of(' ') != std::string::npos ||
                       (InTable() && text_.layout.text_open);
  if (pending) {
    EndText();
  } else if (InTable()) {
    AddCellBlock(CellBlock::Kind::kLine);
    text_.layout.text_open = false;
  } else if (text_.lines_at_wrap != output_lines_.size()) {
    EmitLine(0, {});
  }
  text_.lines_at_wrap = TextModeState::kNoWrap;
  state_.LastWasSpace = true;
}

void Converter::RuleRule() {
  EndText();
  if (InTable()) return AddCellBlock(CellBlock::Kind::kRule);
  WantBlank();
  const auto length = static_cast<std::size_t>(host_.LineLength());
  rule_.assign(TextWidthOf(length), '-');
  EmitLine(0, rule_, false, length - rule_.size());
  WantBlank();
}

// The heading marks are the tag rules' own.
Pos Converter::HeadingRule(const TextElement& element, bool closing, std::string_view RawTagText,
                           std::uint64_t head, Pos TagEnd) {
  if (!closing) ParagraphRule();
  const Pos end = ApplyElementTagRule(element, RawTagText, head, TagEnd);
  if (closing) ParagraphRule();
  return end;
}

void Converter::PreRule(bool closing, Pos TagEnd) {
  if (!closing) {
    ParagraphRule();
    state_.InPre = true;
    text_.layout.pre_start = TagEnd + 1;
    return;
  }
  if (!state_.CurrentLine.empty() || (InTable() && text_.layout.text_open)) EndPreLine();
  state_.InPre = false;
  text_.layout.pre_start = -1;
  ParagraphRule();
}

// A list inside an item or a definition follows its text without a blank line.
void Converter::ListRule(bool closing, std::string_view RawTagText, Pos TagEnd) {
  if (closing) return CloseFrame(Kind::kList);
  EndText();
  if (!TopIs(Kind::kItem) && !TopIs(Kind::kDefinition)) WantBlank();
  Frame list = Frame::Of(Kind::kList, kListIndent);
  if (LowerAscii(RawTagText[0]) == 'o') {
    list.style = OrderedStyle(AttributeValue(RawTagText, "type").value_or(""));
    const bool reversed = AttributeValue(RawTagText, "reversed").has_value();
    list.step = reversed ? -1 : 1;
    const auto start = AttributeInteger(AttributeValue(RawTagText, "start").value_or(""));
    list.next = start ? *start : reversed ? CountItems(TagEnd) : 1;
  }
  PushFrame(std::move(list));
}

// The marker waits for the item's first text, whatever block that text is in.
void Converter::ListItemRule(bool closing, std::string_view RawTagText) {
  if (closing) return CloseFrame(Kind::kItem, {Kind::kList});
  EndText();
  if (TopIs(Kind::kItem)) PopFrame();
  std::int64_t number = 0;
  char style = kBullets;
  std::size_t depth = 1;
  std::uint32_t least = kListIndent;
  if (TopIs(Kind::kList)) {
    Frame& list = text_.layout.frames.back();
    if (list.style != kBullets) {
      const auto value = AttributeInteger(AttributeValue(RawTagText, "value").value_or(""));
      if (value) list.next = *value;
      least = kNumberColumns;
    }
    number = list.next;
    style = list.style;
    depth = list.depth;
    list.next += list.step;
  }
  // Opened in place, its marker written into it: items are many, and a frame is
  // large. Its indent follows from the marker, and its margin from its indent.
  Frame& item = OpenFrame(Kind::kItem, 0);
  ListMarker(number, style, depth, item.marker);
  item.indent = std::max<std::uint32_t>(least, static_cast<std::uint32_t>(item.marker.size()) + 1);
  SettleTopFrame();
  item.marker_shown = false;
  text_.layout.markers.push_back(text_.layout.frames.size() - 1);
  state_.LastWasSpace = true;
}

void Converter::DefinitionListRule(bool closing) {
  if (closing) return CloseFrame(Kind::kTerms);
  ParagraphRule();
  PushFrame(Frame::Of(Kind::kTerms));
}

void Converter::TermRule(bool closing) {
  EndText();
  if (!closing && TopIs(Kind::kDefinition)) PopFrame();
}

void Converter::DefinitionRule(bool closing) {
  if (closing) return CloseFrame(Kind::kDefinition, {Kind::kTerms, Kind::kList});
  EndText();
  if (TopIs(Kind::kDefinition)) PopFrame();
  PushFrame(Frame::Of(Kind::kDefinition, kDefinitionIndent));
}

void Converter::QuoteRule(bool closing) {
  if (closing) return CloseFrame(Kind::kQuote);
  ParagraphRule();
  PushFrame(Frame::Of(Kind::kQuote, kQuoteIndent));
}

// Counts the li tags of this list, not of lists inside it, up to its end tag. The
// look-ahead of a whole file is at most four times its size, so nested reversed
// lists stay linear.
std::int64_t Converter::CountItems(Pos TagEnd) {
  if (text_.layout.count_budget < 0) text_.layout.count_budget = std::int64_t{4} * size_;
  std::int64_t count = 0;
  int depth = 0;
  for (Pos c = TagEnd + 1; c < size_ && text_.layout.count_budget > 0;) {
    const void* found = std::memchr(data_ + c, '<', static_cast<std::size_t>(size_ - c));
    if (found == nullptr) break;
    const Pos lt = static_cast<Pos>(static_cast<const char*>(found) - data_);
    text_.layout.count_budget = std::max<std::int64_t>(0, text_.layout.count_budget - (lt - c + 1));
    c = lt + 1;
    const bool closing = c < size_ && data_[c] == '/';
    const Pos at = closing ? c + 1 : c;
    bool list = false;
    for (std::string_view name : {"ol", "ul", "menu", "dir"}) list = list || NameAt(at, name);
    if (list) {
      if (!closing) {
        ++depth;
      } else if (depth-- == 0) {
        break;
      }
    } else if (!closing && depth == 0 && NameAt(at, "li")) {
      ++count;
    }
  }
  return count;
}

void Converter::PushFrame(Frame&& frame) {
  text_.layout.frames.push_back(std::move(frame));
  SettleTopFrame();
}

Frame& Converter::OpenFrame(Kind kind, std::uint32_t indent) {
  Frame& frame = text_.layout.frames.emplace_back();
  frame.kind = kind;
  frame.indent = indent;
  SettleTopFrame();
  return frame;
}

// The top frame's place among the others, from the one it was opened in.
void Converter::SettleTopFrame() {
  LayoutState& layout = text_.layout;
  Frame& frame = layout.frames.back();
  const bool container = frame.kind == Kind::kTable || frame.kind == Kind::kCell;
  const Frame* parent =
      layout.frames.size() < 2 ? nullptr : &layout.frames[layout.frames.size() - 2];
  frame.container = layout.cell_frame;
  frame.margin = (container || parent == nullptr ? 0 : parent->margin) + frame.indent;
  frame.depth = (parent == nullptr ? 0 : parent->depth) + (frame.kind == Kind::kList ? 1 : 0);
  if (container) layout.cell_frame = layout.frames.size();
}

// The text inside a block ends with it.
void Converter::PopFrame() {
  LayoutState& layout = text_.layout;
  EndText();
  const Frame& top = layout.frames.back();
  const Kind kind = top.kind;
  const bool in_item = kind == Kind::kList && layout.frames.size() >= 2 + layout.cell_frame &&
                       (layout.frames[layout.frames.size() - 2].kind == Kind::kItem ||
                        layout.frames[layout.frames.size() - 2].kind == Kind::kDefinition);
  if (kind == Kind::kItem && !top.marker_shown && !layout.markers.empty() &&
      layout.markers.back() == layout.frames.size() - 1) {
    layout.markers.pop_back();  // an item without text shows no marker
  }
  layout.cell_frame = top.container;
  layout.frames.pop_back();
  layout.text_open = false;
  if ((kind == Kind::kList && !in_item) || kind == Kind::kTerms || kind == Kind::kQuote)
    WantBlank();
  if (kind == Kind::kTable) {
    if (--layout.table_depth == 0) EmitTable();
    WantBlank();
  }
}

void Converter::CloseFrame(Kind kind, std::initializer_list<Kind> stops) {
  const bool container = kind == Kind::kTable || kind == Kind::kCell;
  const std::size_t floor = container ? 0 : text_.layout.cell_frame;
  for (std::size_t i = text_.layout.frames.size(); i > floor; --i) {
    const Kind k = text_.layout.frames[i - 1].kind;
    if (k == kind) {
      while (text_.layout.frames.size() >= i) PopFrame();
      return;
    }
    if (std::find(stops.begin(), stops.end(), k) != stops.end()) break;
  }
  EndText();  // an end tag without its block still ends the line
}

void Converter::CloseOpenBlocks() {
  while (!text_.layout.frames.empty()) PopFrame();
  text_.layout.ignored_tables = 0;
}

}  // namespace plaindoc
