#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plaindoc {

// What a tag contributes. Each action is one function of the tag rules.
enum class TagAction {
  kNothing,
  kAppend,        // append the text
  kOpenHeading,   // flush; CurrentLine becomes the text
  kCloseHeading,  // append the text; flush
  kOpenTitle,     // flush; centre; CurrentLine becomes the text
  kOpenCentre,    // flush; centre
  kCloseTitle,    // append the text; flush; stop centring
  kCloseCentre,   // flush; stop centring
  kOpenPre,       // flush; preformatted
  kClosePre,      // flush; not preformatted
  kBreak,         // write the pending text, or an empty line
  kRule,          // break, then a line of LineLength minus signs
  kPushOrdered,   // open a numbered list level, counting from 1
  kPushBullet,    // open a bulleted list level
  kPop,           // close the innermost list level
  kListItem,      // write the pending text, then start an item
  kLink,          // render a link with its target
};

struct TagRule {
  std::string_view prefix;
  TagAction action;
  std::string_view text = {};
};

// Tested in this order against the lower-cased tag text; the first rule whose prefix
// begins the text decides. The order matters: "img" must come before "i", "pre"
// before "p", "br" and "body" before "b".
// clang-format off
inline constexpr std::array<TagRule, 45> kTagRules = {{
    {"td",       TagAction::kAppend,       "  "},
    {"/td",      TagAction::kAppend,       "  "},
    {"h1",       TagAction::kOpenHeading,  "-==="},
    {"h2",       TagAction::kOpenHeading,  "-=="},
    {"h3",       TagAction::kOpenHeading,  "-="},
    {"h4",       TagAction::kOpenHeading,  "-"},
    {"/h1",      TagAction::kCloseHeading, "===-"},
    {"/h2",      TagAction::kCloseHeading, "==-"},
    {"/h3",      TagAction::kCloseHeading, "=-"},
    {"/h4",      TagAction::kCloseHeading, "-"},
    {"title",    TagAction::kOpenTitle,    "--==="},
    {"center",   TagAction::kOpenCentre},
    {"/title",   TagAction::kCloseTitle,   "===--"},
    {"/center",  TagAction::kCloseCentre},
    {"img",      TagAction::kNothing},
    {"em",       TagAction::kAppend,       "*"},
    {"/em",      TagAction::kAppend,       "*"},
    {"i",        TagAction::kAppend,       "*"},
    {"/i",       TagAction::kAppend,       "*"},
    {"dfn",      TagAction::kAppend,       "*"},
    {"/dfn",     TagAction::kAppend,       "*"},
    {"cite",     TagAction::kAppend,       "*"},
    {"/cite",    TagAction::kAppend,       "*"},
    {"pre",      TagAction::kOpenPre},
    {"/pre",     TagAction::kClosePre},
    {"p",        TagAction::kBreak},
    {"br",       TagAction::kBreak},
    {"hr",       TagAction::kRule},
    {"/p",       TagAction::kBreak},
    {"tr",       TagAction::kBreak},
    {"body",     TagAction::kNothing},
    {"/body",    TagAction::kNothing},
    {"strong",   TagAction::kAppend,       "_"},
    {"/strong",  TagAction::kAppend,       "_"},
    {"b",        TagAction::kAppend,       "_"},
    {"/b",       TagAction::kAppend,       "_"},
    {"ol",       TagAction::kPushOrdered},
    {"ul",       TagAction::kPushBullet},
    {"dir",      TagAction::kPushBullet},
    {"/ul",      TagAction::kPop},
    {"/ol",      TagAction::kPop},
    {"/dir",     TagAction::kPop},
    {"li",       TagAction::kListItem},
    {"a href=",  TagAction::kLink},
    {"a href =", TagAction::kLink},
}};
// clang-format on

// No rule prefix is longer than this.
inline constexpr std::size_t kLongestTagPrefix = 8;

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

// A list level's byte that marks a bulleted level; any other value is the number
// that the next item of a numbered level shows.
inline constexpr unsigned char BulletMark = 255;

}  // namespace plaindoc
