#pragma once

#include <array>
#include <cstddef>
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

// A list level's byte that marks a bulleted level; any other value is the number
// that the next item of a numbered level shows.
inline constexpr unsigned char BulletMark = 255;

}  // namespace plaindoc
