#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plaindoc {

// What an element is to the UTF-8 mode's block layout, on its opening and closing
// tags alike. Its rule is tried first, on the whole element name.
enum class LayoutRole : std::uint8_t {
  kLineBlock,       // a block that ends the line: the pending text, unless blank
  kHidden,          // code, not text: the content is dropped up to the end tag
  kParagraph,       // p: a block of its own
  kBlock,           // another block set apart by blank lines
  kLineBreak,       // br
  kRule,            // hr
  kHeading,         // h1..h6: a block, with the heading marks of the tag rules
  kPre,             // lines kept as they are
  kList,            // ul, ol and their like
  kListItem,        // li
  kDefinitionList,  // dl
  kTerm,            // dt
  kDefinition,      // dd
  kQuote,           // blockquote
  kTable,
  kRowGroup,  // thead, tbody, tfoot
  kRow,       // tr
  kCell,      // td, th
  kCaption,
  // What a browser shows in place of the element's content, or beside it.
  kImage,     // img: its alt text
  kSvg,       // svg: its title and desc are not text
  kSvgText,   // title and desc: a title of the page outside svg, nothing inside
  kInput,     // input: a control by its type
  kButton,    // button: its label in brackets
  kSelect,    // select: its selected option in brackets, never the others
  kTextArea,  // textarea: its text, read as text, in brackets
  kSetApart,  // inline text set apart from the text around by marks of its own
};

// The marks that set an inline element's text apart.
enum class TextMarks : std::uint8_t {
  kNone,
  kSuperscript,  // sup: ^32, ^(n+1)
  kSubscript,    // sub: _2, _(i+1)
  kQuotation,    // q: in quotation marks, nested ones in single marks
  kDeleted,      // del, s, strike: ~~struck~~
};

struct ElementRule {
  std::string_view name;
  LayoutRole role;
  TextMarks marks = TextMarks::kNone;
};

// Sorted by name. A tag of an element here goes to this rule; the tag rules, which
// in the UTF-8 mode match whole element names only ("link" is not "li"), serve
// the other elements and give headings their marks. text_elements.h finds both by
// one lookup.
// clang-format off
inline constexpr std::array<ElementRule, 63> kElementRules = {{
    {"address",    LayoutRole::kLineBlock},
    {"article",    LayoutRole::kLineBlock},
    {"aside",      LayoutRole::kLineBlock},
    {"blockquote", LayoutRole::kQuote},
    {"br",         LayoutRole::kLineBreak},
    {"button",     LayoutRole::kButton},
    {"caption",    LayoutRole::kCaption},
    {"datalist",   LayoutRole::kHidden},
    {"dd",         LayoutRole::kDefinition},
    {"del",        LayoutRole::kSetApart, TextMarks::kDeleted},
    {"desc",       LayoutRole::kSvgText},
    {"details",    LayoutRole::kLineBlock},
    {"dialog",     LayoutRole::kLineBlock},
    {"dir",        LayoutRole::kList},
    {"div",        LayoutRole::kLineBlock},
    {"dl",         LayoutRole::kDefinitionList},
    {"dt",         LayoutRole::kTerm},
    {"fieldset",   LayoutRole::kLineBlock},
    {"figcaption", LayoutRole::kLineBlock},
    {"figure",     LayoutRole::kBlock},
    {"footer",     LayoutRole::kLineBlock},
    {"form",       LayoutRole::kLineBlock},
    {"h1",         LayoutRole::kHeading},
    {"h2",         LayoutRole::kHeading},
    {"h3",         LayoutRole::kHeading},
    {"h4",         LayoutRole::kHeading},
    {"h5",         LayoutRole::kHeading},
    {"h6",         LayoutRole::kHeading},
    {"header",     LayoutRole::kLineBlock},
    {"hgroup",     LayoutRole::kLineBlock},
    {"hr",         LayoutRole::kRule},
    {"img",        LayoutRole::kImage},
    {"input",      LayoutRole::kInput},
    {"legend",     LayoutRole::kLineBlock},
    {"li",         LayoutRole::kListItem},
    {"main",       LayoutRole::kLineBlock},
    {"menu",       LayoutRole::kList},
    {"nav",        LayoutRole::kLineBlock},
    {"ol",         LayoutRole::kList},
    {"p",          LayoutRole::kParagraph},
    {"pre",        LayoutRole::kPre},
    {"q",          LayoutRole::kSetApart, TextMarks::kQuotation},
    {"s",          LayoutRole::kSetApart, TextMarks::kDeleted},
    {"script",     LayoutRole::kHidden},
    {"section",    LayoutRole::kLineBlock},
    {"select",     LayoutRole::kSelect},
    {"strike",     LayoutRole::kSetApart, TextMarks::kDeleted},
    {"style",      LayoutRole::kHidden},
    {"sub",        LayoutRole::kSetApart, TextMarks::kSubscript},
    {"summary",    LayoutRole::kLineBlock},
    {"sup",        LayoutRole::kSetApart, TextMarks::kSuperscript},
    {"svg",        LayoutRole::kSvg},
    {"table",      LayoutRole::kTable},
    {"tbody",      LayoutRole::kRowGroup},
    {"td",         LayoutRole::kCell},
    {"template",   LayoutRole::kHidden},
    {"textarea",   LayoutRole::kTextArea},
    {"tfoot",      LayoutRole::kRowGroup},
    {"th",         LayoutRole::kCell},
    {"thead",      LayoutRole::kRowGroup},
    {"title",      LayoutRole::kSvgText},
    {"tr",         LayoutRole::kRow},
    {"ul",         LayoutRole::kList},
}};
// clang-format on

// No element name of kElementRules is longer than this.
inline constexpr std::size_t kLongestElementName = 10;

}  // namespace plaindoc
