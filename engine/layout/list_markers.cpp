/*
 * Builds the text that stands before a list item. OrderedStyle reduces a type attribute to a
 * one-character style, which ListMarker later takes with the item's number and nesting depth to
 * write a bullet or a number ending in a dot. Nothing is kept between calls, so counting items is
 * the caller's part.
 */
#include "engine/layout/list_markers.h"

#include <array>

namespace plaindoc {

namespace {

// Bulleted lists, outermost first, then over again.
constexpr std::array<char, 3> kBulletsByDepth = {'*', '-', '+'};

struct RomanDigit {
  int value;
  std::string_view lower;
};

// Must run from largest to smallest, pairs such as cm included, since AppendRoman takes greedily
// from the front: 1994 gives m, cm, xc, iv.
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

void AppendRoman(std::int64_t number, bool upper, std::string& text) {
  const std::size_t start = text.size();
  for (const RomanDigit& digit : kRomanDigits) {
    for (; number >= digit.value; number -= digit.value) text += digit.lower;
  }
  if (upper) {
    for (std::size_t i = start; i < text.size(); ++i)
      text[i] = static_cast<char>(text[i] - 'a' + 'A');
  }
}

// a..z, aa..az, ...: bijective base 26.
void AppendAlphabetic(std::int64_t number, char first, std::string& text) {
  const std::size_t start = text.size();
  // There is no zero digit, hence the one taken off first: 28 gives b (27 % 26 = 1), then 27 / 26
  // = 1 puts a before it, "ab".
  for (; number > 0; number = (number - 1) / 26) {
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(start),
                static_cast<char>(first + (number - 1) % 26));
  }
}

}  // namespace

char OrderedStyle(std::string_view type) {
  if (type.size() == 1 && std::string_view("aAiI").find(type[0]) != std::string_view::npos) {
    return type[0];
  }
  return '1';
}

void ListMarker(std::int64_t number, char style, std::size_t depth, std::string& marker) {
  marker.clear();
  if (style == kBullets) {
    // Depth 0 counts as 1, so the subtraction cannot wrap; depth 4 gives 3 % 3 = 0, '*' again.
    marker.push_back(kBulletsByDepth[(depth == 0 ? 0 : depth - 1) % kBulletsByDepth.size()]);
    return;
  }
  // Numbers that a style cannot show are shown in digits.
  if ((style == 'a' || style == 'A') && number > 0) {
    AppendAlphabetic(number, style == 'a' ? 'a' : 'A', marker);
  } else if ((style == 'i' || style == 'I') && number > 0 && number <= kLargestRoman) {
    AppendRoman(number, style == 'I', marker);
  } else {
    // Zero and negative numbers, which a start value or a reversed list can bring, end here in
    // every ordered style.
    marker = std::to_string(number);
  }
  marker += '.';
}

}  // namespace plaindoc
