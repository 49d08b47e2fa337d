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

// The entries that start with each letter: kWords[kFirstOf[c]..kFirstOf[c + 1]).
constexpr std::array<std::uint8_t, 27> kFirstOf = [] {
  std::array<std::uint8_t, 27> first{};
  for (std::size_t c = 0; c <= 26; ++c) {
    std::size_t at = 0;
    while (at < kWords.size() && static_cast<std::size_t>(kWords[at].word[0] - 'a') < c) ++at;
    first[c] = static_cast<std::uint8_t>(at);
  }
  return first;
}();

// What one word (lower case) says: an entry that is the word, or an entry marked as
// a prefix that starts it.
std::uint8_t SaysOf(std::string_view word) {
  const auto letter = static_cast<std::size_t>(word[0] - 'a');
  if (letter >= 26) return 0;
  for (std::size_t at = kFirstOf[letter]; at < kFirstOf[letter + 1]; ++at) {
    const Word& entry = kWords[at];
    if (entry.word.size() > word.size()) continue;
    if (word.substr(0, entry.word.size()) != entry.word) continue;
    if (entry.prefix || entry.word.size() == word.size()) return entry.says;
  }
  return 0;
}

// Class names that hide their element from sight, written whole.
constexpr auto kHidingNames = std::to_array<std::string_view>(
    {"d-none", "hide", "invisible", "screen-reader-text", "sr-only", "visually-hidden"});

bool HidingName(std::string_view name) {
  if (name.size() < 4 || name.size() > 18) return false;
  return std::ranges::any_of(
      kHidingNames, [&](std::string_view hiding) { return EqualIgnoringCase(name, hiding); });
}

}  // namespace

std::uint8_t ClassWords(std::string_view value) {
  // No entry is longer than this: a longer word is matched on its start.
  constexpr std::size_t kLongest = 16;
  std::uint8_t says = 0;
  std::array<char, kLongest> word;
  std::size_t length = 0;
  std::size_t name_start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    const char c = i < value.size() ? value[i] : ' ';
    // A word ends at any byte other than a letter or digit.
    if (IsAsciiLetter(c) || IsAsciiDigit(c)) {
      if (length < kLongest) word[length] = LowerAscii(c);
      ++length;
      continue;
    }
    if (length >= 2) says |= SaysOf({word.data(), std::min(length, kLongest)});
    length = 0;
    if (IsMarkupBlank(c)) {
      if (HidingName(value.substr(name_start, i - name_start))) says |= words::kHidden;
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
