// The words of class names and ids that tell page furniture from content. Each is
// a word that sites of every kind use for the same thing; none names a site.
#include "engine/main_content/furniture_signals.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/scanner/ascii.h"

namespace plaindoc {

namespace {

struct Word {
  std::string_view word;
  std::uint8_t says;
  bool prefix;  // also the start of a longer word: "comment" in "comments"
};

// clang-format off
constexpr auto kWords = std::to_array<Word>({
    {"ad",          words::kFurniture, false},
    {"ads",         words::kFurniture, false},
    {"advert",      words::kFurniture, true},
    {"article",     words::kContent,   true},
    {"banner",      words::kFurniture, true},
    {"blog",        words::kContent,   false},
    {"body",        words::kContent,   false},
    {"breadcrumb",  words::kFurniture, true},
    {"comment",     words::kFurniture, true},
    {"consent",     words::kFurniture, true},
    {"content",     words::kContent,   false},
    {"cookie",      words::kFurniture, true},
    {"disqus",      words::kFurniture, true},
    {"entry",       words::kContent,   false},
    {"follow",      words::kFurniture, false},
    {"footer",      words::kFurniture, true},
    {"gdpr",        words::kFurniture, false},
    {"hidden",      words::kHidden,    false},
    {"login",       words::kFurniture, false},
    {"masthead",    words::kFurniture, false},
    {"menu",        words::kFurniture, true},
    {"modal",       words::kFurniture, true},
    {"nav",         words::kFurniture, true},
    {"newsletter",  words::kFurniture, true},
    {"pagination",  words::kFurniture, true},
    {"popular",     words::kFurniture, false},
    {"popup",       words::kFurniture, true},
    {"post",        words::kContent,   false},
    {"promo",       words::kFurniture, true},
    {"recommend",   words::kFurniture, true},
    {"related",     words::kFurniture, true},
    {"share",       words::kFurniture, true},
    {"sharing",     words::kFurniture, false},
    {"sidebar",     words::kFurniture, true},
    {"signup",      words::kFurniture, false},
    {"skip",        words::kFurniture, false},
    {"social",      words::kFurniture, true},
    {"sponsor",     words::kFurniture, true},
    {"story",       words::kContent,   false},
    {"subscribe",   words::kFurniture, true},
    {"subscription",words::kFurniture, false},
    {"toolbar",     words::kFurniture, false},
    {"trending",    words::kFurniture, false},
    {"widget",      words::kFurniture, true},
});
// clang-format on

static_assert(std::ranges::is_sorted(kWords, {}, &Word::word));

std::uint8_t SaysOf(std::string_view word) {
  // The last entry that is not after the word: the word itself, or the longest
  // entry before it, which may be its prefix.
  auto at = std::ranges::upper_bound(kWords, word, {}, &Word::word);
  while (at != kWords.begin()) {
    --at;
    if (at->word == word) return at->says;
    if (!word.starts_with(at->word.substr(0, 1))) break;
    if (at->prefix && word.starts_with(at->word)) return at->says;
  }
  return 0;
}

// Class names that hide their element from sight, written whole.
constexpr auto kHidingNames = std::to_array<std::string_view>(
    {"d-none", "hide", "invisible", "screen-reader-text", "sr-only", "visually-hidden"});

}  // namespace

std::uint8_t ClassWords(std::string_view value) {
  std::uint8_t says = 0;
  std::string word;
  std::size_t name_start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    const char c = i < value.size() ? value[i] : ' ';
    // A word ends at any byte other than a letter or digit.
    const bool letter = IsAsciiLetter(c) || IsAsciiDigit(c);
    if (!letter && !word.empty()) {
      says |= SaysOf(word);
      word.clear();
    }
    if (letter) word.push_back(LowerAscii(c));
    if (IsMarkupBlank(c)) {
      const std::string_view name = value.substr(name_start, i - name_start);
      if (std::ranges::any_of(kHidingNames, [&](std::string_view hiding) {
            return EqualIgnoringCase(name, hiding);
          })) {
        says |= words::kHidden;
      }
      name_start = i + 1;
    }
  }
  return says;
}

bool FurnitureRole(std::string_view value) {
  constexpr auto kRoles = std::to_array<std::string_view>(
      {"alertdialog", "banner", "complementary", "contentinfo", "dialog", "menu", "menubar",
       "navigation", "search", "toolbar"});
  return std::ranges::any_of(kRoles,
                             [&](std::string_view role) { return EqualIgnoringCase(value, role); });
}

bool HiddenByStyle(std::string_view value) {
  std::string style;
  for (const char c : value) {
    if (!IsMarkupBlank(c)) style.push_back(LowerAscii(c));
  }
  return style.find("display:none") != std::string::npos ||
         style.find("visibility:hidden") != std::string::npos;
}

}  // namespace plaindoc
