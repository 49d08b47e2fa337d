#pragma once

// What an element's attributes say of it: its class names and id, its role, and
// whether it is shown at all. Words are matched as a reader of class names reads
// them: "post-comments" and "share_buttons" hold "comments" and "share".
#include <cstdint>
#include <string_view>

namespace plaindoc {

// What the words of a class or id value say, as bits.
namespace words {
inline constexpr std::uint8_t kFurniture = 1 << 0;  // comments, sidebars, sharing, menus...
inline constexpr std::uint8_t kContent = 1 << 1;    // article, content, entry, post, story...
inline constexpr std::uint8_t kHidden = 1 << 2;     // hidden, sr-only...
}  // namespace words

std::uint8_t ClassWords(std::string_view value);

// Whether a role attribute's value names a role of page furniture (navigation,
// banner, contentinfo, complementary, search, dialog, menus, toolbars).
bool FurnitureRole(std::string_view value);

// Whether a style attribute's value hides the element: display:none or
// visibility:hidden, blanks and letter case aside.
bool HiddenByStyle(std::string_view value);

}  // namespace plaindoc
