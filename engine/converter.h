#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/eight_bit/tag_table.h"
#include "engine/engine_host.h"
#include "engine/engine_options.h"
#include "engine/layout/block_layout.h"
#include "engine/output_lines.h"
#include "engine/scanner/line_cut.h"
#include "engine/utf8/text_mode_state.h"

namespace plaindoc {

struct TextElement;

// A position in the data scanned, counted from 0. Every rule returns the position of the
// last byte it consumed; the next step starts one byte later.
using Pos = std::int32_t;

// The per-file state of the engine, reset before every file.
struct ConversionState {
  std::string CurrentLine;    // the output line being assembled
  bool InPre = false;         // inside a preformatted block
  bool LastWasSpace = false;  // a collapsed space was the last byte added to CurrentLine
  std::string ListStack;      // open list levels, innermost last (see ListItem)
};

// Converts the bytes of one file into output lines. Reads the bytes where its caller
// holds them; owns the lines produced and all per-file state; knows nothing of
// files, windows or threads. Drive it with Load, then ScanDocument(size).
class Converter {
 public:
  explicit Converter(EngineHost& host, EngineOptions options = {});

  const EngineOptions& Options() const { return options_; }
  // The mode of the files converted from now on; a run sets it once, before its first file.
  void SetMode(TextMode mode) { options_.mode = mode; }
  // The UTF-8 mode's choices of the files converted from now on.
  void SetTextChoices(const TextChoices& text) { options_.text = text; }

  // Clears ConversionState, CentreLines and OutputLines for the next file.
  void Reset();

  // Resets and takes `data` (its first LargestInputOf(Options()) bytes at most) as
  // the next file, read in place: it must stay as it is until the scan ends, or
  // while the rules are called directly on it. Returns the size taken.
  std::int32_t Load(std::string_view data);

  // Scans positions 0..size-1 of the file loaded (size at most the size taken) once
  // and leaves every line in Lines(). In the UTF-8 mode the bytes are decoded
  // first, and the positions that the host hears of are scaled back to the file's
  // bytes; false, with no lines, when the text decoded is longer than
  // kLongestDecodedText.
  bool ScanDocument(std::int32_t size);

  const OutputLines& Lines() const { return output_lines_; }
  // Lines from now on go to `sink` as they are made (see OutputLines); nullptr
  // holds them again. FlushLines hands over those still held.
  void SetLineSink(LineSink* sink) { output_lines_.SetSink(sink); }
  void FlushLines() { output_lines_.Flush(); }
  const ConversionState& State() const { return state_; }
  // Whether a link's target waits at the end of CurrentLine: the line is cut only
  // once what follows the target is known, so until then it may be longer than
  // the line length.
  bool TargetWaitsAtLineEnd() const { return text_.target_end != 0 && TargetIsLast(); }
  bool CentreLines() const { return centre_lines_; }

  // Line breaker.
  // Cuts one line of at most LineLength bytes (display columns in the UTF-8 mode)
  // off the front of `text`, breaking at the last space that fits, centres it when
  // CentreLines is set, appends it to the output and returns the rest: always a
  // suffix of `text`.
  std::string_view WriteThisLine(std::string_view text) {
    return InTextMode() ? WriteTextLine(text) : WriteByteLine(text);
  }
  // Writes all of CurrentLine as lines; nothing when it is empty.
  void FlushCurrentLine();
  // FlushCurrentLine's lines, for a CurrentLine that is not empty.
  void WriteWholeCurrentLine();
  // The same in the UTF-8 mode, its lines of the flow written without a call each.
  void WriteWholeCurrentLineInColumns();
  // `count` copies of `ch`; empty for a count of 0 or less.
  static std::string RepeatChar(char ch, std::int32_t count);

  // The rules the scanner calls. Each returns the position of the last byte consumed.
  // The 8-bit mode's tag rules and links; the UTF-8 mode reaches its tag rules
  // through its elements (ApplyRulesOf) and renders links by RenderTextLink.
  Pos ApplyTagRules(std::string_view TagText, std::string_view RawTagText, Pos TagEnd);
  Pos RenderLink(std::string_view TagText, std::string_view RawTagText, Pos TagEnd);
  // The "&" at p, by the rules of the mode.
  Pos ApplyReferenceRules(Pos p) {
    return InTextMode() ? ApplyTextReferenceRules(p) : ApplyByteReferenceRules(p);
  }

 private:
  bool InTextMode() const { return options_.mode == TextMode::kUtf8; }
  // ApplyTagRules for a tag text whose first bytes, lowered, are `head` (PackBytes).
  Pos ApplyTagRulesFor(std::uint64_t head, std::string_view TagText, std::string_view RawTagText,
                       Pos TagEnd);

  // Markup scanner.
  // The steps from the start of the data until its end or a cancel.
  template <TextMode kMode>
  void TakeSteps();
  Pos TakeStep(Pos p);
  // Takes the plain bytes and blanks from p on as their own steps would, up to the
  // next tag or reference or `end`; returns the last position taken.
  template <TextMode kMode>
  Pos TakeTextRun(Pos p, Pos end);
  // The UTF-8 mode's "<" that starts no start or end tag: text, a comment or a
  // bogus comment as HTML reads them. The last position taken, or -1 for a tag.
  Pos MarkupOtherThanTag(Pos p);
  Pos BogusCommentEnd(Pos from) const;
  // The UTF-8 mode's white space from a reference or a tab: collapsed, or in a
  // preformatted block kept, a tab up to the next multiple of 8 columns.
  void AppendWhiteSpace(char c);
  Pos CollectTag(Pos p);
  // The 8-bit mode's tag, and the UTF-8 mode's.
  Pos CollectTagIn(Pos p);
  Pos CollectTextTag(Pos p);
  Pos FindTagEnd(Pos from) const;
  Pos LineBreakInPre(Pos p);
  template <TextMode kMode>
  void WrapCurrentLine();
  void WrapCurrentLineInColumns();

  // The UTF-8 mode's input: the decoded text becomes the data scanned. False when
  // it is longer than kLongestDecodedText.
  bool DecodeInput();
  // The first position from p on that does not continue a UTF-8 sequence.
  Pos CharacterEnd(Pos p) const {
    while (p > 0 && p < size_ && (static_cast<unsigned char>(data_[p]) & 0xC0) == 0x80) ++p;
    return p;
  }
  // A position in the data scanned as a position in the file's bytes, and back.
  std::int32_t InputPosition(std::int32_t q) const;
  std::int32_t ScannedPosition(std::int32_t q) const;

  // Line breaker helpers.
  // The 8-bit mode's WriteThisLine, in bytes.
  std::string_view WriteByteLine(std::string_view text);
  // CurrentLine := WriteThisLine(CurrentLine).
  void WriteCurrentLine();
  // Drops the front of CurrentLine so that `rest`, a suffix of it, remains.
  void KeepRemainder(std::string_view rest);
  // Writes the line that `fit` found in `text` for the line length `length`; returns
  // the rest.
  std::string_view WriteFittedLine(std::string_view text, const ColumnFit& fit, std::size_t length);

  // Tag rule actions.
  Pos ApplyTagAction(const TagRule& rule, std::string_view TagText, std::string_view RawTagText,
                     Pos TagEnd);
  void Break();
  void RuledLine();
  void ListItem();
  void Pop();

  // The UTF-8 mode's rules of a tag: those of its whole element, and the tag rules
  // matched on the whole name. `head` holds the tag text's first bytes, lowered.
  Pos ApplyLongNamedElementRules(std::string_view RawTagText, std::uint64_t head, Pos TagEnd);
  Pos ApplyRulesOf(const TextElement& element, std::string_view RawTagText, std::uint64_t head,
                   Pos TagEnd);
  // The tag rule of the element's start or end tag, as `head` tells which.
  Pos ApplyElementTagRule(const TextElement& element, std::string_view RawTagText,
                          std::uint64_t head, Pos TagEnd);
  Pos CommentEnd(Pos p) const;
  // Whether the element name `name` (lower case) stands at `at` in any letter case,
  // ended as a name ends or by the end of the data.
  bool NameAt(Pos at, std::string_view name) const;
  Pos RawTextEnd(std::string_view name, Pos from) const;

  // Elements shown in place of their content, and hidden ones (the UTF-8 mode).
  Pos ImageRule(std::string_view RawTagText, Pos TagEnd);
  void SvgRule(bool closing, std::string_view RawTagText);
  Pos SvgTextRule(const TextElement& element, bool closing, std::string_view RawTagText,
                  std::uint64_t head, Pos TagEnd);
  bool IsIconOfLink(Pos TagEnd);
  Pos InputRule(std::string_view RawTagText, Pos TagEnd);
  Pos ButtonRule(bool closing, std::string_view RawTagText, Pos TagEnd);
  Pos SelectRule(std::string_view RawTagText, Pos TagEnd);
  Pos TextAreaRule(std::string_view RawTagText, Pos TagEnd);
  // Text shown for an element whose tag ends at TagEnd, set apart from the words
  // around it.
  void AppendReplacedText(std::string_view text, Pos TagEnd);
  // The "<" of the first end tag of `name` (lower case) from `from` on; -1 for none.
  Pos EndTagAt(std::string_view name, Pos from);
  // The ">" of the end tag whose "<" is at `at`, or the last position.
  Pos EndTagClose(Pos at) const;
  // Whether the link being read ends between `from` and `to`.
  bool LinkEndsWithin(Pos from, Pos to) const {
    return text_.link_label_end >= from && text_.link_label_end < to;
  }
  // The last position of a hidden element whose start tag ends at TagEnd: its end
  // tag's ">"; -1 when its end is not found, and it is shown.
  Pos HiddenElementEnd(std::string_view RawTagText, Pos TagEnd);

  // Block layout (the UTF-8 mode), by the role of the element's rule; `head` as above.
  Pos ApplyLayoutRule(const TextElement& element, bool closing, std::string_view RawTagText,
                      std::uint64_t head, Pos TagEnd);
  void EndBlock();
  void ParagraphRule();
  void LineBreakRule();
  void RuleRule();
  Pos HeadingRule(const TextElement& element, bool closing, std::string_view RawTagText,
                  std::uint64_t head, Pos TagEnd);
  void PreRule(bool closing, Pos TagEnd);
  void ListRule(bool closing, std::string_view RawTagText, Pos TagEnd);
  void ListItemRule(bool closing, std::string_view RawTagText);
  void DefinitionListRule(bool closing);
  void TermRule(bool closing);
  void DefinitionRule(bool closing);
  void QuoteRule(bool closing);
  // The number of items of the list whose start tag ends at TagEnd, when it is
  // found within the look-ahead left; 0 when not.
  std::int64_t CountItems(Pos TagEnd);
  // The open blocks.
  void PushFrame(Frame&& frame);
  // PushFrame(Frame::Of(kind, indent)) without the copy.
  Frame& OpenFrame(Frame::Kind kind, std::uint32_t indent);
  void SettleTopFrame();
  void PopFrame();
  // Closes the innermost open block of `kind` and those inside it, unless a block
  // of a kind in `stops` (or a table or cell) comes first.
  void CloseFrame(Frame::Kind kind, std::initializer_list<Frame::Kind> stops = {});
  bool TopIs(Frame::Kind kind) const {
    return text_.layout.frames.size() > text_.layout.cell_frame &&
           text_.layout.frames.back().kind == kind;
  }
  // The pending text ends here: written, or its cell block ended. Inline: most
  // blocks end with their text written already.
  void EndText() {
    if (!state_.CurrentLine.empty()) WriteWholeCurrentLineInColumns();
    if (InTable()) text_.layout.text_open = false;
    state_.LastWasSpace = true;
  }
  // One blank line before whatever comes next (not inside a cell).
  void WantBlank() {
    if (!InTable()) text_.layout.blank_wanted = true;
  }
  // Lines in the flow of the page.
  bool InTable() const { return text_.layout.table_depth > 0; }
  // The margin gives way before the text gets fewer than kNarrowestText columns.
  // Inline: it is asked for at every wrap.
  std::size_t TextWidth() { return TextWidthOf(static_cast<std::size_t>(host_.LineLength())); }
  // The width left of a line `length` columns long: a line's writing asks for the
  // line length once.
  std::size_t TextWidthOf(std::size_t length) const {
    const std::size_t margin = text_.layout.frames.empty() ? 0 : text_.layout.frames.back().margin;
    const std::size_t most = length - kNarrowestText;
    return length - (margin < most ? margin : most);
  }
  // The UTF-8 mode's WriteThisLine.
  std::string_view WriteTextLine(std::string_view text);
  // Paragraphs are written one line each, unwrapped; preformatted lines stay cut.
  bool Unwrapped() const { return !options_.text.wrap && !state_.InPre; }
  std::string_view WriteUnwrappedLine(std::string_view text, bool complete, std::size_t margin);
  // The UTF-8 mode's WriteThisLine outside a table: the next line of `text` in the
  // width left, written with its margin; returns the rest. With more text to come
  // (`complete` false) it writes nothing and returns all of `text` while the text
  // fits or its last word may go on.
  std::string_view WriteFlowLine(std::string_view text, bool complete);
  // A preformatted line wider than `width`: its first part, as wide as fits beside
  // kContinuationMark, written with the mark; returns the rest.
  std::string_view CutPreLine(std::string_view text, std::size_t width, std::size_t length);
  // FitColumns for the next line of `text` in `width`, the width left of the line
  // length `length`, which a long first word may widen; `complete` when no more
  // text will follow.
  ColumnFit FitText(std::string_view text, std::size_t& width, std::size_t length, bool complete);
  // A line of the flow, set `margin` columns in (the line length less the width it
  // was fitted in); an empty line has none.
  void EmitLine(std::size_t pad, std::string_view line, bool as_is = false, std::size_t margin = 0);
  // The margin of the next line, `columns` wide, with the markers waiting for it.
  void BuildLead(std::string& lead, std::size_t columns);
  Pos PreLineEnd(Pos p);
  void EndPreLine();
  // Tables.
  void TableRule(bool closing);
  void RowGroupRule();
  void RowRule(bool closing);
  void CellRule(bool closing, bool header, std::string_view RawTagText);
  void CaptionRule(bool closing);
  void CloseCell();
  void EmitTable();
  bool KeepTables();
  BlockList& CellBlocks();
  // Appends text to the current cell's last block, or starts a `kind` block.
  void AddCellText(std::string_view text, CellBlock::Kind kind);
  void AddCellBlock(CellBlock::Kind kind, std::int32_t table = -1);
  void MoveTextToCell();
  const std::string& TextSoFar();
  // Closes every open block at the end of the data: tables are laid out.
  void CloseOpenBlocks();

  // Link rendering helpers.
  Pos FindLinkEnd(Pos from);
  Pos RenderTextLink(std::string_view RawTagText, Pos TagEnd);
  Pos StartTextLink(std::string_view href, Pos TagEnd);
  bool LabelRepeatsTarget() const;
  void SetShownTarget(std::string_view target);
  Pos EndLinkLabel(Pos p);
  void WriteTarget();
  bool TargetIsLast() const;
  void SetApartTarget();
  // The target written last, while what follows it is not yet settled: settled
  // before its line is cut, written or moved to its cell. TargetWaits: true
  // while nothing but a blank follows it, so that a wrap waits; else settles it.
  void SettleTarget() {
    if (text_.target_end != 0) SetApartTarget();
  }
  bool TargetWaits() { return text_.target_end != 0 && TargetStillWaits(); }
  bool TargetStillWaits();
  void BeforeTextAfterTarget(std::string_view text);
  bool CloseBeforeTarget(const OpenMark& open, std::string_view mark);
  // The number of a target listed at the document's end, appended to `line`.
  void AppendTargetNumber(std::string_view target, std::string& line);
  void WriteTargetList();

  // The UTF-8 mode's emphasis mark of a tag; left out, with its partner, where it
  // would stand inside a word.
  void AppendEmphasis(std::string_view mark, std::string_view TagText, Pos TagEnd);
  bool WordBefore();
  bool WordAt(Pos p) const;
  bool WordAfterEndTag(std::string_view name, Pos from) const;

  // Marks that set an element's text apart, written by its start tag and closed by
  // its end tag (set_apart_marks.cpp): emphasis, superscripts and subscripts,
  // quotations, deleted text.
  void SetApartRule(TextMarks kind, bool closing);
  void CloseScript(const OpenMark& open);
  // Appends `mark` to CurrentLine and tells where it stands.
  OpenMark WriteOpeningMark(std::string_view mark, TextMarks kind = TextMarks::kNone);
  // Where the mark of `open` ends in CurrentLine, while the line still holds it;
  // nullopt when it has been written or its text moved on since.
  std::optional<std::size_t> MarkEnd(const OpenMark& open) const;
  // Nothing for a mark left out; the mark taken out when only blanks follow it;
  // else `close` after the text, before the blanks that end it.
  void CloseMark(const OpenMark& open, std::string_view close);
  // Inside a superscript or subscript.
  bool InScript() const;
  bool StandsApart();
  // The marks of a heading or the title close its text without its edges' blanks;
  // one with no text leaves none.
  Pos CloseHeadingMarks(const TagRule& rule, std::string_view TagText, std::string_view RawTagText,
                        Pos TagEnd);

  // Character reference helpers.
  // The 8-bit mode's references: single Latin-1 bytes.
  Pos ApplyByteReferenceRules(Pos p);
  void AppendNumericReference(std::string_view text);
  void AppendNamedReference(std::string_view name);
  // An "&" that stays or is doubled; -1 when the "&" may start a reference.
  Pos StrayAmpersand(Pos p);
  // The UTF-8 mode's references: every HTML reference.
  Pos ApplyTextReferenceRules(Pos p);

  EngineHost& host_;
  EngineOptions options_;

  // The file loaded, where its caller holds it.
  std::string_view file_;
  // The data scanned, at positions 0..size_-1: the file's bytes, or in the UTF-8
  // mode their decoded text, which input_size_ bytes of the file gave.
  const char* data_ = nullptr;
  std::int32_t size_ = 0;
  std::int32_t input_size_ = 0;

  // What the file has produced so far and the state that decides what comes next.
  OutputLines output_lines_;
  ConversionState state_;
  bool centre_lines_ = false;
  // The UTF-8 mode's own state and storage.
  TextModeState text_;

  // Scratch for one tag's text and for a ruled line, kept to avoid an allocation
  // per tag.
  std::string raw_tag_text_;
  std::string tag_text_;
  std::string rule_;

  // The last search for a link's end tag: from link_search_from_, the first end tag
  // is at link_end_ (or none when -1). The scan only moves forward, so a later
  // search that starts at or before that end tag has the same answer; this keeps
  // a file full of unclosed links linear.
  Pos link_search_from_ = -1;
  Pos link_end_ = -1;
};

}  // namespace plaindoc
