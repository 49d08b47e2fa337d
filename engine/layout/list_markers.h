#pragma once

// What stands before a list item: a bullet that changes with depth, or the item's
// number in the list's style.
#include <cstdint>
#include <string>
#include <string_view>

namespace plaindoc {

// The style of a list: '*' bullets, or an ordered list's 1, a, A, i or I.
inline constexpr char kBullets = '*';

// The style that an ordered list's type attribute names; 1 for any other value.
char OrderedStyle(std::string_view type);

// The marker of item `number` in a list of `style`, `depth` lists deep (1 for the
// outermost), without the blank after it, written into `marker`: an item's own
// string, so that items, which are many, build no string of their own.
void ListMarker(std::int64_t number, char style, std::size_t depth, std::string& marker);

}  // namespace plaindoc
