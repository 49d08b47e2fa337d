/*
 * Makes the text that marks a list item: a bullet chosen by nesting depth, or the item's number as
 * letters, a Roman numeral or digits, closed by a full stop. OrderedStyle reduces a type value to
 * the one-character style that ListMarker branches on. Nothing is kept between calls, so the
 * caller supplies number and depth each time.
 */
#include "engine/list_markers.h"

#include <array>

namespace plaindoc {

namespace {

// Bulleted lists, outermost first, then over again.
constexpr std::array<std::string_view, 3> kBulletsByDepth = {"*", "-", "+"};

struct RomanDigit {
  int value;
  std::string_view lower;
};

// Must stay in falling order with the subtractive pairs in place, since Roman takes the largest
// value that still fits: 1994 gives m, cm, xc, iv.
constexpr std::array<RomanDigit, 13> kRomanDigits = {{{1000, "m"},
                                                      {900, "cm"},
                                                      {500, "d"},
                                                      {400, "cd"},
                                                      {100, "c"},
                                                      {90, "xc"},
                                                      {50, "l"},
                                                      {40, "xl"},
                                                      {10, "x"},
                                                      {9, "ix"},
                                                      {5, "v"},
                                                      {4, "iv"},
                                                      {1, "i"}}};
constexpr std::int64_t kLargestRoman = 3999;

std::string Roman(std::int64_t number, bool upper) {
  std::string text;
  for (const RomanDigit& digit : kRomanDigits) {
    for (; number >= digit.value; number -= digit.value) text += digit.lower;
  }
  if (upper) {
    for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// a..z, aa..az, ...: bijective base 26.
std::string Alphabetic(std::int64_t number, char first) {
  std::string text;
  // Letters come out last first, hence the insertion in front; 28 gives b, then 1 gives a: "ab".
  // Zero or less gives empty text.
  for (; number > 0; number = (number - 1) / 26) {
    text.insert(text.begin(), static_cast<char>(first + (number - 1) % 26));
  }
  return text;
}

}  // namespace

char OrderedStyle(std::string_view type) {
  // Case is kept, as it selects upper or lower case in the marker.
  if (type.size() == 1 && std::string_view("aAiI").find(type[0]) != std::string_view::npos) {
    return type[0];
  }
  return '1';
}

std::string ListMarker(std::int64_t number, char style, std::size_t depth) {
  // Depths 0 and 1 share the first bullet, and depth 4 returns to it.
  if (style == kBullets)
    return std::string(kBulletsByDepth[(depth == 0 ? 0 : depth - 1) % kBulletsByDepth.size()]);
  std::string text;
  // Numbers that a style cannot show are shown in digits.
  if ((style == 'a' || style == 'A') && number > 0) {
    text = Alphabetic(number, style == 'a' ? 'a' : 'A');
  } else if ((style == 'i' || style == 'I') && number > 0 && number <= kLargestRoman) {
    text = Roman(number, style == 'I');
  } else {
    text = std::to_string(number);
  }
  return text + ".";
}

}  // namespace plaindoc
