#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plaindoc {

// What the UTF-8 mode does with an element that the tag rules do not know, on its
// opening and closing tags alike. It is tried first, on the whole element name.
enum class ElementAction {
  kEndLine,      // a block: write the pending text unless it is blank
  kSkipContent,  // code, not text: the content is dropped up to the end tag
  kLayout,       // a rule of the block layout
};

// What an element is to the UTF-8 mode's block layout.
enum class LayoutRole : std::uint8_t {
  kNone,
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
};

struct ElementRule {
  std::string_view name;
  ElementAction action;
  LayoutRole role = LayoutRole::kNone;
};

// Sorted by name. A tag of an element here goes to this rule; the tag rules, which
// in the UTF-8 mode match whole element names only ("link" is not "li"), serve
// the other elements and give headings their marks. text_elements.h finds both by
// one lookup.
// clang-format off
inline constexpr std::array<ElementRule, 48> kElementRules = {{
    {"address",    ElementAction::kEndLine},
    {"article",    ElementAction::kEndLine},
    {"aside",      ElementAction::kEndLine},
    {"blockquote", ElementAction::kLayout, LayoutRole::kQuote},
    {"br",         ElementAction::kLayout, LayoutRole::kLineBreak},
    {"caption",    ElementAction::kLayout, LayoutRole::kCaption},
    {"dd",         ElementAction::kLayout, LayoutRole::kDefinition},
    {"details",    ElementAction::kEndLine},
    {"dialog",     ElementAction::kEndLine},
    {"dir",        ElementAction::kLayout, LayoutRole::kList},
    {"div",        ElementAction::kEndLine},
    {"dl",         ElementAction::kLayout, LayoutRole::kDefinitionList},
    {"dt",         ElementAction::kLayout, LayoutRole::kTerm},
    {"fieldset",   ElementAction::kEndLine},
    {"figcaption", ElementAction::kEndLine},
    {"figure",     ElementAction::kLayout, LayoutRole::kBlock},
    {"footer",     ElementAction::kEndLine},
    {"form",       ElementAction::kEndLine},
    {"h1",         ElementAction::kLayout, LayoutRole::kHeading},
    {"h2",         ElementAction::kLayout, LayoutRole::kHeading},
    {"h3",         ElementAction::kLayout, LayoutRole::kHeading},
    {"h4",         ElementAction::kLayout, LayoutRole::kHeading},
    {"h5",         ElementAction::kLayout, LayoutRole::kHeading},
    {"h6",         ElementAction::kLayout, LayoutRole::kHeading},
    {"header",     ElementAction::kEndLine},
    {"hgroup",     ElementAction::kEndLine},
    {"hr",         ElementAction::kLayout, LayoutRole::kRule},
    {"legend",     ElementAction::kEndLine},
    {"li",         ElementAction::kLayout, LayoutRole::kListItem},
    {"main",       ElementAction::kEndLine},
    {"menu",       ElementAction::kLayout, LayoutRole::kList},
    {"nav",        ElementAction::kEndLine},
    {"ol",         ElementAction::kLayout, LayoutRole::kList},
    {"p",          ElementAction::kLayout, LayoutRole::kParagraph},
    {"pre",        ElementAction::kLayout, LayoutRole::kPre},
    {"script",     ElementAction::kSkipContent},
    {"section",    ElementAction::kEndLine},
    {"style",      ElementAction::kSkipContent},
    {"summary",    ElementAction::kEndLine},
    {"table",      ElementAction::kLayout, LayoutRole::kTable},
    {"tbody",      ElementAction::kLayout, LayoutRole::kRowGroup},
    {"td",         ElementAction::kLayout, LayoutRole::kCell},
    {"template",   ElementAction::kSkipContent},
    {"tfoot",      ElementAction::kLayout, LayoutRole::kRowGroup},
    {"th",         ElementAction::kLayout, LayoutRole::kCell},
    {"thead",      ElementAction::kLayout, LayoutRole::kRowGroup},
    {"tr",         ElementAction::kLayout, LayoutRole::kRow},
    {"ul",         ElementAction::kLayout, LayoutRole::kList},
}};
// clang-format on

// No element name of kElementRules is longer than this.
inline constexpr std::size_t kLongestElementName = 10;

}  // namespace plaindoc
