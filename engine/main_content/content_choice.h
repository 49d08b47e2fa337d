#pragma once

// Chooses a page's main content from its outline: the element that holds most of
// the page's running text, without the furniture inside it, and the page's main
// heading when it stands just before that element.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/main_content/page_outline.h"

namespace plaindoc {

// A stretch of the page's text that is kept; `apart` when the text before it was
// left out, so that a block must end between them.
struct KeptStretch {
  std::int32_t from = 0;
  std::int32_t to = 0;
  bool apart = false;
};

// Scores and choices for one page, kept from page to page so that their storage
// is reused.
class ContentChoice {
 public:
  // The stretches of the page that hold its main content, in order, into `kept`;
  // false, with `kept` empty, when no main content stands out and the whole page
  // is kept.
  bool Choose(const PageOutline& outline, std::vector<KeptStretch>& kept);

 private:
  void Score(const std::vector<OutlineNode>& nodes, std::int32_t root);
  std::int32_t HoldingElement(const std::vector<OutlineNode>& nodes, std::int32_t root);
  void KeepRelatedSiblings(const std::vector<OutlineNode>& nodes, std::int32_t holder,
                           std::int32_t chosen);
  std::int32_t HeadedChild(const std::vector<OutlineNode>& nodes, std::int32_t holder) const;
  std::int32_t MainHeading(const std::vector<OutlineNode>& nodes, std::int32_t holder) const;
  bool LinkHeavy(const OutlineNode& node, std::int32_t i) const;
  std::int32_t Keep(const std::vector<OutlineNode>& nodes, std::int32_t top, bool inside,
                    std::vector<KeptStretch>& kept) const;

  // Per node: running text (characters outside links in blocks that read as
  // text), that of it outside furniture, the text and link text outside
  // furniture, and whether it is left out.
  std::vector<std::int32_t> running_;
  std::vector<std::int32_t> content_;
  std::vector<std::int32_t> text_;
  std::vector<std::int32_t> link_text_;
  std::vector<std::uint8_t> flags_;
  // The elements kept, in document order: the content's element, its related
  // siblings at each step down, the main heading.
  std::vector<std::int32_t> tops_;
};

}  // namespace plaindoc
