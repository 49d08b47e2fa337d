// What one tag contributes: the first rule of kTagRules whose prefix begins the tag
// text decides. No elements or nesting are modelled; an opening and a closing tag
// are two unrelated rules, and a tag that matches nothing is dropped.
#include <string>

#include "engine/converter.h"
#include "engine/tag_table.h"

namespace plaindoc {

Pos Converter::ApplyTagRules(std::string_view TagText, std::string_view RawTagText, Pos TagEnd) {
  for (const TagRule& rule : kTagRules) {
    if (!TagText.starts_with(rule.prefix)) continue;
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
