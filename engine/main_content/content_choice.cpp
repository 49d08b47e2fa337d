// The choice of a page's main content, on the outline's elements: each block's
// running text is its characters outside links, when links do not make up most
// of it; an element's score is the running text inside it outside furniture.
// From the body down, the choice moves into the one child that holds nearly all
// of its parent's score, and stops where no child does: that element is the
// content, less the furniture and the lists of links inside it. Every step is a
// pass over the elements, in order or in reverse: linear in the page.
#include "engine/main_content/content_choice.h"

#include <algorithm>

namespace plaindoc {

namespace {

// A child holds its parent's content when it has this share of its score.
constexpr std::int32_t kHoldingPercent = 80;
// Where no child holds the content, the child that holds the main heading does
// when it has this share of it.
constexpr std::int32_t kHeadedPercent = 25;
// A paragraph before the content's element with this much running text and few
// links is more of the content.
constexpr std::int32_t kRelatedText = 40;
// Blocks with fewer characters than this outside links count for a quarter:
// labels, dates, buttons.
constexpr std::int32_t kShortBlock = 20;
// Furniture by its class names, or a form, that holds at least this share of the
// page's running text is not furniture (a wrapper whose class names a sidebar
// beside the content, a form around the whole page), unless its class names say
// so inside what the page calls its article, without the main heading. Nor is
// what holds both an h1 and the article: the article shown over the page.
constexpr std::int32_t kFurnitureShareBound = 50;
// The main heading is kept before the content when no more running text than
// this stands between them.
constexpr std::int32_t kHeadingGap = 200;

constexpr std::size_t kH1 = ElementRow("h1");
constexpr std::size_t kP = ElementRow("p");

namespace flag {
constexpr std::uint8_t kDropped = 1 << 0;
constexpr std::uint8_t kHoldsH1 = 1 << 1;
constexpr std::uint8_t kHoldsParagraphs = 1 << 2;
constexpr std::uint8_t kInDropped = 1 << 3;  // inside an element left out
constexpr std::uint8_t kHoldsArticle = 1 << 4;
}  // namespace flag

bool IsH1(const OutlineNode& node) {
  return node.element == &kOutlineElements[kH1];
}

bool IsParagraph(const OutlineNode& node) {
  return node.element == &kOutlineElements[kP];
}

bool IsHeading(const OutlineNode& node, std::string_view name) {
  return node.element->name == name;
}

// The running text that a block's own characters give.
std::int32_t RunningText(const OutlineNode& node) {
  const std::int32_t outside_links = node.own_text - node.own_link_text;
  if (node.own_link_text * 2 > node.own_text) return 0;
  return outside_links < kShortBlock ? outside_links / 4 : outside_links;
}

}  // namespace

void ContentChoice::Score(const std::vector<OutlineNode>& nodes, std::int32_t root) {
  const std::size_t count = nodes.size();
  running_.assign(count, 0);
  content_.assign(count, 0);
  text_.assign(count, 0);
  link_text_.assign(count, 0);
  flags_.assign(count, 0);
  // Running text and what holds an h1 or paragraphs, from the innermost out.
  for (std::size_t i = count; i-- > 1;) {
    const OutlineNode& node = nodes[i];
    const bool hidden = (node.hints & hint::kHidden) != 0;
    running_[i] = hidden ? 0 : running_[i] + RunningText(node);
    if (IsH1(node) && !hidden) flags_[i] |= flag::kHoldsH1;
    if ((node.hints & hint::kArticle) != 0 && !hidden) flags_[i] |= flag::kHoldsArticle;
    if (IsParagraph(node) && node.own_text > 0) flags_[i] |= flag::kHoldsParagraphs;
    const auto parent = static_cast<std::size_t>(node.parent);
    running_[parent] += running_[i];
    flags_[parent] |= flags_[i] & (flag::kHoldsH1 | flag::kHoldsParagraphs | flag::kHoldsArticle);
  }
  const std::int32_t page = running_[static_cast<std::size_t>(root)];
  // Furniture, unless it holds most of the page's text or is a header that holds
  // the main heading; then the content and text outside furniture.
  for (std::size_t i = count; i-- > 1;) {
    const OutlineNode& node = nodes[i];
    bool dropped = (node.hints & hint::kHidden) != 0;
    const bool holds_page = page > 0 && running_[i] * 100 >= page * kFurnitureShareBound;
    if ((node.hints & hint::kFurniture) != 0 && !dropped) {
      const bool heads =
          (node.element->roles & role::kSiteHeader) != 0 && (flags_[i] & flag::kHoldsH1) != 0;
      const bool wraps = (node.element->roles & role::kHolder) != 0 && holds_page;
      dropped = !heads && !wraps;
    }
    if ((node.hints & hint::kFurnitureWords) != 0 && !dropped) {
      const bool in_article = (node.hints & hint::kInArticle) != 0 &&
                              (flags_[i] & (flag::kHoldsH1 | flag::kHoldsArticle)) == 0;
      const bool holds_article = (flags_[i] & (flag::kHoldsH1 | flag::kHoldsArticle)) ==
                                 (flag::kHoldsH1 | flag::kHoldsArticle);
      dropped = (!holds_page || in_article) && !holds_article;
    }
    if (dropped) flags_[i] |= flag::kDropped;
    content_[i] = dropped ? 0 : content_[i] + RunningText(node);
    text_[i] = dropped ? 0 : text_[i] + node.own_text;
    link_text_[i] = dropped ? 0 : link_text_[i] + node.own_link_text;
    const auto parent = static_cast<std::size_t>(node.parent);
    content_[parent] += content_[i];
    text_[parent] += text_[i];
    link_text_[parent] += link_text_[i];
  }
  // Left out with an element around it, from the outermost in.
  for (std::size_t i = 1; i < count; ++i) {
    const auto parent = static_cast<std::size_t>(nodes[i].parent);
    if ((flags_[parent] & (flag::kDropped | flag::kInDropped)) != 0) flags_[i] |= flag::kInDropped;
  }
  const OutlineNode& document = nodes.front();
  content_[0] += RunningText(document);
  text_[0] += document.own_text;
  link_text_[0] += document.own_link_text;
}

// From the root down into the child that holds nearly all of the content, while
// that child may hold the page's content: a table only when its cells hold
// paragraphs, as a page laid out in a table does.
std::int32_t ContentChoice::HoldingElement(const std::vector<OutlineNode>& nodes,
                                           std::int32_t root) {
  std::int32_t holder = root;
  for (;;) {
    std::int32_t best = -1;
    for (std::int32_t c = nodes[static_cast<std::size_t>(holder)].first_child; c >= 0;
         c = nodes[static_cast<std::size_t>(c)].next_sibling) {
      if (best < 0 ||
          content_[static_cast<std::size_t>(c)] > content_[static_cast<std::size_t>(best)])
        best = c;
    }
    if (best < 0) return holder;
    const auto b = static_cast<std::size_t>(best);
    const OutlineNode& child = nodes[b];
    const bool may_hold = (child.element->roles & role::kHolder) != 0 &&
                          ((child.element->roles & (role::kListing | role::kTablePart)) == 0 ||
                           (flags_[b] & flag::kHoldsParagraphs) != 0);
    const std::int32_t whole = content_[static_cast<std::size_t>(holder)];
    if (may_hold && content_[b] * 100 >= whole * kHoldingPercent) {
      KeepRelatedSiblings(nodes, holder, best);
      holder = best;
      continue;
    }
    // Else the one child that holds the main heading, when it holds a good part of
    // the content: the article beside a stream of other stories.
    const std::int32_t headed = HeadedChild(nodes, holder);
    if (headed < 0 || content_[static_cast<std::size_t>(headed)] * 100 < whole * kHeadedPercent) {
      return holder;
    }
    KeepRelatedSiblings(nodes, holder, headed);
    holder = headed;
  }
}

// The children of `holder` before `chosen` that read as more of its content:
// paragraphs, lists, quotes with few links (a lede before the body), and the
// headings among them. What follows the body is most often furniture.
void ContentChoice::KeepRelatedSiblings(const std::vector<OutlineNode>& nodes, std::int32_t holder,
                                        std::int32_t chosen) {
  const std::size_t first = tops_.size();
  std::int32_t last_kept = -1;
  std::size_t headings = tops_.size();  // headings since the last kept child
  for (std::int32_t c = nodes[static_cast<std::size_t>(holder)].first_child; c >= 0;
       c = nodes[static_cast<std::size_t>(c)].next_sibling) {
    const auto k = static_cast<std::size_t>(c);
    const OutlineNode& node = nodes[k];
    const bool heading = (node.element->roles & role::kHeading) != 0 && content_[k] > 0;
    const bool related = c < chosen && content_[k] >= kRelatedText &&
                         link_text_[k] * 4 < text_[k] && (node.element->roles & role::kHolder) == 0;
    if (c == chosen || related) {
      // The headings since the last kept child stand between kept children.
      if (last_kept < 0) tops_.resize(headings);
      if (related) tops_.push_back(c);
      last_kept = c;
      headings = tops_.size();
    } else if (heading) {
      tops_.push_back(c);
    }
  }
  tops_.resize(std::max(first, headings));
}

// The child of `holder` that holds an h1, when only one does and it is, or holds,
// what the page calls its article or content; -1 when none.
std::int32_t ContentChoice::HeadedChild(const std::vector<OutlineNode>& nodes,
                                        std::int32_t holder) const {
  std::int32_t headed = -1;
  for (std::int32_t c = nodes[static_cast<std::size_t>(holder)].first_child; c >= 0;
       c = nodes[static_cast<std::size_t>(c)].next_sibling) {
    const auto k = static_cast<std::size_t>(c);
    if ((flags_[k] & flag::kHoldsH1) == 0 || (flags_[k] & flag::kDropped) != 0) continue;
    if (headed >= 0) return -1;
    headed = c;
  }
  if (headed < 0) return -1;
  const OutlineNode& child = nodes[static_cast<std::size_t>(headed)];
  const bool article = (flags_[static_cast<std::size_t>(headed)] & flag::kHoldsArticle) != 0 ||
                       (child.hints & hint::kContent) != 0;
  return (child.element->roles & role::kHolder) != 0 && article ? headed : -1;
}

// The last h1 before the content that is not left out, when little running text
// stands between them; an h2 on a page without an h1. -1 for none. `holder` is
// the first element kept.
std::int32_t ContentChoice::MainHeading(const std::vector<OutlineNode>& nodes,
                                        std::int32_t holder) const {
  for (const std::int32_t top : tops_) {
    if ((flags_[static_cast<std::size_t>(top)] & flag::kHoldsH1) != 0) return -1;
  }
  const auto h = static_cast<std::size_t>(holder);
  const bool any_h1 = (flags_[0] & flag::kHoldsH1) != 0;
  const std::string_view wanted = any_h1 ? "h1" : "h2";
  const std::int32_t start = nodes[h].start;
  std::int32_t between = 0;
  for (std::int32_t i = holder - 1; i > 0; --i) {
    const OutlineNode& node = nodes[static_cast<std::size_t>(i)];
    if (node.end > start) continue;  // around the holder
    if ((flags_[static_cast<std::size_t>(i)] & (flag::kDropped | flag::kInDropped)) != 0) continue;
    if (IsHeading(node, wanted)) return i;
    between += RunningText(node);
    if (between > kHeadingGap) return -1;
  }
  return -1;
}

// A list, table or other container whose text is mostly links: more links.
bool ContentChoice::LinkHeavy(const OutlineNode& node, std::int32_t i) const {
  const auto k = static_cast<std::size_t>(i);
  const std::uint16_t roles = node.element->roles;
  if ((roles & (role::kListing | role::kHolder)) == 0 || (roles & role::kTablePart) != 0) {
    return false;
  }
  return text_[k] > 0 && link_text_[k] * 2 > text_[k];
}

// The element at `top` (its content alone when `inside`) without what is left out
// inside it, into `kept`; the characters of text it keeps.
std::int32_t ContentChoice::Keep(const std::vector<OutlineNode>& nodes, std::int32_t top,
                                 bool inside, std::vector<KeptStretch>& kept) const {
  const OutlineNode& element = nodes[static_cast<std::size_t>(top)];
  std::int32_t from = inside ? element.content : element.start;
  bool apart = true;
  std::int32_t text_left = text_[static_cast<std::size_t>(top)];
  for (std::int32_t i = top + 1; i <= element.last;) {
    const OutlineNode& node = nodes[static_cast<std::size_t>(i)];
    const bool in_pre = (node.hints & hint::kInPre) != 0;
    const bool drop = !in_pre && ((flags_[static_cast<std::size_t>(i)] & flag::kDropped) != 0 ||
                                  LinkHeavy(node, i));
    if (!drop) {
      ++i;
      continue;
    }
    if ((flags_[static_cast<std::size_t>(i)] & flag::kDropped) == 0) {
      text_left -= text_[static_cast<std::size_t>(i)];
    }
    if (node.start > from) kept.push_back({from, node.start, apart});
    apart = node.element->shape != Shape::kInline;
    from = node.end;
    i = node.last + 1;
  }
  const std::int32_t to = inside ? element.content_end : element.end;
  if (to > from) kept.push_back({from, to, apart});
  return text_left;
}

bool ContentChoice::Choose(const PageOutline& outline, std::vector<KeptStretch>& kept) {
  kept.clear();
  const std::vector<OutlineNode>& nodes = outline.Nodes();
  const std::int32_t root = outline.Body();
  Score(nodes, root);
  if (content_[static_cast<std::size_t>(root)] == 0) return false;
  tops_.clear();
  const std::int32_t holder = HoldingElement(nodes, root);
  tops_.push_back(holder);
  std::ranges::sort(tops_);
  const std::int32_t heading = MainHeading(nodes, tops_.front());
  if (heading >= 0) tops_.insert(tops_.begin(), heading);
  std::int32_t text_kept = 0;
  for (const std::int32_t top : tops_) text_kept += Keep(nodes, top, top == holder, kept);
  if (text_kept <= 0) kept.clear();
  return !kept.empty();
}

}  // namespace plaindoc
