// The UTF-8 mode's marks around inline text that a browser sets apart by its
// look: a superscript or subscript after a caret or an underscore (2^32, H_2O,
// x^(n+1)) unless a blank already sets it apart, a quotation in quotation marks,
// deleted text between tildes (~~old~~). Their marks, like emphasis marks, stand
// around text: an element with no text leaves none.
#include <utf8proc.h>

#include <algorithm>

#include "engine/converter.h"

namespace plaindoc {

namespace {

// The mark a start tag writes. A superscript's or subscript's comes with the
// parenthesis that its end tag closes, or takes out when its text is one piece.
std::string_view OpeningMarkOf(TextMarks kind, std::size_t quotations_open) {
  switch (kind) {
    case TextMarks::kSuperscript:
      return "^(";
    case TextMarks::kSubscript:
      return "_(";
    case TextMarks::kQuotation:
      // Quotations inside quotations take single marks, as in print.
      return quotations_open % 2 == 0 ? "\u201C" : "\u2018";
    case TextMarks::kDeleted:
      return "~~";
    case TextMarks::kNone:
      break;
  }
  return {};
}

std::string_view ClosingMarkOf(const OpenMark& open) {
  switch (open.kind) {
    case TextMarks::kQuotation:
      return open.mark == "\u201C" ? "\u201D" : "\u2019";
    case TextMarks::kDeleted:
      return "~~";
    default:
      return ")";
  }
}

std::string_view TrimEnd(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

bool IsLetterDigitOrMark(utf8proc_int32_t cp) {
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

// Whether a superscript's text reads as one piece after its caret: letters and
// digits only (32, th, n), or one character of any kind (a dagger).
bool IsOnePiece(std::string_view text) {
  const auto* data = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  bool letters = true;
  utf8proc_ssize_t first_end = 0;
  for (utf8proc_ssize_t i = 0; i < size;) {
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(data + i, size - i, &cp);
    if (length < 1 || cp == ' ') return false;
    if (i == 0) first_end = length;
    letters = letters && IsLetterDigitOrMark(cp);
    i += length;
  }
  return size > 0 && (letters || first_end == size);
}

}  // namespace

OpenMark Converter::WriteOpeningMark(std::string_view mark, TextMarks kind) {
  BeforeTextAfterTarget(mark);
  state_.CurrentLine += mark;
  return {mark, state_.CurrentLine.size(), text_.line_dropped, output_lines_.size(), kind};
}

// Lines that went out before the mark by wrapping took their bytes off the front;
// any other line written since took the mark with it.
std::optional<std::size_t> Converter::MarkEnd(const OpenMark& open) const {
  const std::string& line = state_.CurrentLine;
  const std::size_t dropped = text_.line_dropped - open.dropped;
  if (open.mark.empty() || (open.lines != output_lines_.size() && dropped == 0) ||
      dropped > open.end - open.mark.size()) {
    return std::nullopt;
  }
  const std::size_t end = open.end - dropped;
  if (end > line.size() || line.compare(end - open.mark.size(), open.mark.size(), open.mark) != 0) {
    return std::nullopt;
  }
  return end;
}

void Converter::CloseMark(const OpenMark& open, std::string_view close) {
  if (open.mark.empty()) return;
  if (InTable() && text_.layout.text_open && !state_.CurrentLine.empty() &&
      state_.CurrentLine.find_first_not_of(' ') == std::string::npos) {
    // The words before these blanks went to the cell already, however often the
    // scan stopped: the mark goes after them there, as if they had waited here.
    MoveTextToCell();
  }
  std::string& line = state_.CurrentLine.empty() && InTable() && text_.layout.text_open
                          ? CellBlocks().back().text
                          : state_.CurrentLine;
  std::optional<std::size_t> end = MarkEnd(open);
  if (&line != &state_.CurrentLine) {
    // Gone to the cell with its text: the mark is the one that ends the cell's
    // words, when nothing but blanks stands after it.
    const std::size_t words = line.find_last_not_of(' ') + 1;
    const std::size_t size = open.mark.size();
    end = words >= size && line.compare(words - size, size, open.mark) == 0
              ? std::optional<std::size_t>(words)
              : std::nullopt;
  }
  if (end && line.find_first_not_of(' ', *end) == std::string::npos) {
    // The blanks stay: they separate what came before from what follows.
    line.erase(*end - open.mark.size(), open.mark.size());
    return;
  }
  line.insert(line.find_last_not_of(' ') + 1, close);
}

// Whether the text so far ends with a blank or the line is empty.
bool Converter::StandsApart() {
  const std::string& text = TextSoFar();
  return text.empty() || text.back() == ' ';
}

bool Converter::InScript() const {
  return text_.set_apart.Count(TextMarks::kSuperscript) +
             text_.set_apart.Count(TextMarks::kSubscript) >
         0;
}

void Converter::SetApartRule(TextMarks kind, bool closing) {
  OpenMarks& marks = text_.set_apart;
  const bool script = kind == TextMarks::kSuperscript || kind == TextMarks::kSubscript;
  if (!closing) {
    OpenMark left_out;  // nothing before it to run into, or nested past counting
    left_out.kind = kind;
    const bool apart = script && StandsApart();
    marks.Push(
        apart || marks.Full()
            ? left_out
            : WriteOpeningMark(OpeningMarkOf(kind, marks.Count(TextMarks::kQuotation)), kind));
    return;
  }
  // An end tag without its element does nothing.
  const std::optional<OpenMark> open = marks.Pop(kind);
  if (!open) return;
  if (script) return CloseScript(*open);
  CloseMark(*open, ClosingMarkOf(*open));
}

// A superscript or subscript of one piece needs no parentheses, and a note's
// bracketed number ([35]) no mark at all.
void Converter::CloseScript(const OpenMark& open) {
  if (const std::optional<std::size_t> end = MarkEnd(open)) {
    std::string& line = state_.CurrentLine;
    const std::string_view text = TrimEnd(std::string_view(line).substr(*end));
    if (text.starts_with('[')) {
      line.erase(*end - open.mark.size(), open.mark.size());
      return;
    }
    if (IsOnePiece(text)) {
      line.erase(*end - 1, 1);  // the parenthesis
      return;
    }
  }
  CloseMark(open, ClosingMarkOf(open));
}

}  // namespace plaindoc
