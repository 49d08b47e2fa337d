// What one tag contributes: the first rule of kTagRules whose prefix begins the tag
// text decides. No elements or nesting are modelled; an opening and a closing tag
// are two unrelated rules, and a tag that matches nothing is dropped.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/converter.h"
#include "engine/eight_bit/tag_table.h"
#include "engine/scanner/byte_words.h"

namespace plaindoc {

namespace {

// Which group of rules a tag text can match, from its first bytes (PackBytes): its
// first byte, or for a closing tag its second byte, since nearly half of the rules
// begin with "/".
constexpr std::size_t kGroups = 512;

constexpr std::size_t GroupOf(std::uint64_t head) {
  const std::size_t first = head & 0xFF;
  if (first != '/') return first;
  return 256 + ((head >> 8) & 0xFF);
}

// A rule matches a text exactly when the text's first bytes agree with the rule's
// prefix on the prefix's bytes: no prefix holds a zero byte, and PackBytes leaves
// zeros past the end of a shorter text.
struct PackedRule {
  std::uint64_t word = 0;  // PackBytes of the prefix
  std::uint64_t mask = 0;  // the prefix's bytes
  std::uint8_t row = 0;    // in kTagRules
};

// The rules in groups, each group in table order, so that a tag is only tested
// against the rules that can match it.
struct RuleGroups {
  std::array<PackedRule, kTagRules.size()> rules{};
  std::array<std::uint8_t, kGroups + 1> start{};  // group g is rules[start[g]..start[g+1])
};

constexpr RuleGroups kRuleGroups = [] {
  RuleGroups groups;
  for (const TagRule& rule : kTagRules) ++groups.start[GroupOf(PackBytes(rule.prefix)) + 1];
  for (std::size_t g = 1; g < groups.start.size(); ++g) groups.start[g] += groups.start[g - 1];
  std::array<std::uint8_t, kGroups> next{};
  for (std::size_t g = 0; g < kGroups; ++g) next[g] = groups.start[g];
  for (std::size_t row = 0; row < kTagRules.size(); ++row) {
    const std::string_view prefix = kTagRules[row].prefix;
    groups.rules[next[GroupOf(PackBytes(prefix))]++] = {PackBytes(prefix),
                                                        KeepBytes(~std::uint64_t{0}, prefix.size()),
                                                        static_cast<std::uint8_t>(row)};
  }
  return groups;
}();

static_assert(kLongestTagPrefix <= kWordBytes);
static_assert(std::all_of(kTagRules.begin(), kTagRules.end(), [](const TagRule& rule) {
  return !rule.prefix.empty() && rule.prefix.size() <= kLongestTagPrefix &&
         rule.prefix.find('\0') == std::string_view::npos;
}));

}  // namespace

Pos Converter::ApplyTagRules(std::string_view TagText, std::string_view RawTagText, Pos TagEnd) {
  return ApplyTagRulesFor(PackBytes(TagText), TagText, RawTagText, TagEnd);
}

Pos Converter::ApplyTagRulesFor(std::uint64_t head, std::string_view TagText,
                                std::string_view RawTagText, Pos TagEnd) {
  // Most tags match no rule: the test is kept apart from the actions.
  const std::size_t group = GroupOf(head);
  for (std::size_t i = kRuleGroups.start[group]; i < kRuleGroups.start[group + 1]; ++i) {
    const PackedRule& packed = kRuleGroups.rules[i];
    if ((head & packed.mask) != packed.word) continue;
    return ApplyTagAction(kTagRules[packed.row], TagText, RawTagText, TagEnd);
  }
  return TagEnd;
}

Pos Converter::ApplyTagAction(const TagRule& rule, std::string_view TagText,
                              std::string_view RawTagText, Pos TagEnd) {
  std::string& line = state_.CurrentLine;
  switch (rule.action) {
    case TagAction::kNothing:
      break;
    case TagAction::kAppend:
      line += rule.text;
      break;
    case TagAction::kOpenHeading:
      FlushCurrentLine();
      line = rule.text;
      break;
    case TagAction::kCloseHeading:
      line += rule.text;
      FlushCurrentLine();
      break;
    case TagAction::kOpenTitle:
      FlushCurrentLine();
      centre_lines_ = true;
      line = rule.text;
      break;
    case TagAction::kOpenCentre:
      FlushCurrentLine();
      centre_lines_ = true;
      break;
    case TagAction::kCloseTitle:
      line += rule.text;
      FlushCurrentLine();
      centre_lines_ = false;
      break;
    case TagAction::kCloseCentre:
      FlushCurrentLine();
      centre_lines_ = false;
      break;
    case TagAction::kOpenPre:
      FlushCurrentLine();
      state_.InPre = true;
      break;
    case TagAction::kClosePre:
      FlushCurrentLine();
      state_.InPre = false;
      break;
    case TagAction::kBreak:
      Break();
      break;
    case TagAction::kRule:
      Break();
      RuledLine();
      break;
    case TagAction::kPushOrdered:
      state_.ListStack.push_back(1);
      break;
    case TagAction::kPushBullet:
      state_.ListStack.push_back(static_cast<char>(BulletMark));
      break;
    case TagAction::kPop:
      Pop();
      break;
    case TagAction::kListItem:
      ListItem();
      break;
    case TagAction::kLink:
      return RenderLink(TagText, RawTagText, TagEnd);
  }
  return TagEnd;
}

// Writes the pending text, or an empty line when nothing is pending. Text longer
// than the line length gets one more write; anything left after that stays pending.
void Converter::Break() {
  WriteCurrentLine();
  if (!state_.CurrentLine.empty()) WriteCurrentLine();
}

// A line of exactly LineLength minus signs. Whatever Break left pending is dropped.
void Converter::RuledLine() {
  rule_.assign(static_cast<std::size_t>(host_.LineLength()), '-');
  WriteThisLine(rule_);
  state_.CurrentLine.clear();
}

void Converter::Pop() {
  if (!state_.ListStack.empty()) state_.ListStack.pop_back();
}

// Writes the pending text (or an empty line), then starts an item indented two
// spaces per open level. A numbered level's count shares its byte with BulletMark,
// so after item 254 the level shows bullets.
void Converter::ListItem() {
  WriteCurrentLine();
  std::string& line = state_.CurrentLine;
  std::string& stack = state_.ListStack;
  if (stack.empty()) {
    line += "+ ";
    return;
  }
  line.append(2 * stack.size(), ' ');
  const auto mark = static_cast<unsigned char>(stack.back());
  if (mark == BulletMark) {
    line += "+ ";
  } else {
    line += std::to_string(mark);
    line += ". ";
    stack.back() = static_cast<char>(mark + 1);
  }
}

}  // namespace plaindoc
