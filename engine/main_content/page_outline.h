#pragma once

// A light reading of a decoded page into its elements, in document order, each
// with where it stands in the text and what the choice of the main content asks
// of it: its shape and roles, its furniture hints, and the text it holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/main_content/class_words_memo.h"
#include "engine/main_content/outline_elements.h"

namespace plaindoc {

// What an element's attributes and place tell of it (bits of OutlineNode::hints).
namespace hint {
// Hidden, display:none: never shown.
inline constexpr std::uint8_t kHidden = 1 << 0;
// Furniture by its element or role.
inline constexpr std::uint8_t kFurniture = 1 << 1;
// Furniture by the words of its class names or id.
inline constexpr std::uint8_t kFurnitureWords = 1 << 2;
// Content by the words of its class names.
inline constexpr std::uint8_t kContent = 1 << 3;
// The page's article by its element (article, main), role or itemprop.
inline constexpr std::uint8_t kArticle = 1 << 4;
// Inside a preformatted element.
inline constexpr std::uint8_t kInPre = 1 << 5;
// Inside an element that the page calls its article.
inline constexpr std::uint8_t kInArticle = 1 << 6;
}  // namespace hint

// The name number of node 0, the document, which no tag has.
inline constexpr std::uint32_t kDocumentName = ~std::uint32_t{0};

struct OutlineNode {
  std::int32_t start = 0;        // its start tag's "<"
  std::int32_t content = 0;      // just after its start tag
  std::int32_t content_end = 0;  // where its content ends: its end tag's "<", or what closed it
  std::int32_t end = 0;          // just after its end tag, or content_end
  std::int32_t parent = -1;
  std::int32_t last = 0;  // its last descendant, itself when it has none
  std::int32_t first_child = -1;
  std::int32_t next_sibling = -1;
  const OutlineElement* element = &kOtherElement;
  std::uint32_t name = 0;  // its row of kOutlineElements, or a number past them
  std::uint8_t hints = 0;
  // Characters of text that stand in it and not in a block inside it, and those of
  // them inside links.
  std::int32_t own_text = 0;
  std::int32_t own_link_text = 0;
};

// The elements of one page; node 0 is the whole document. Kept from page to page
// so that its storage is reused.
class PageOutline {
 public:
  // Reads `text` (decoded UTF-8) once.
  void Read(std::string_view text);
  const std::vector<OutlineNode>& Nodes() const { return nodes_; }
  // The first body element, or 0.
  std::int32_t Body() const { return body_; }

 private:
  struct Reader;

  std::vector<OutlineNode> nodes_;
  std::int32_t body_ = 0;
  // Open elements by name number, while a page is read.
  std::vector<std::int32_t> open_count_;
  ClassWordsMemo class_words_;
};

}  // namespace plaindoc
