#pragma once

// What the main-content choice knows of an element by its name: how its content
// is read, where it stands in the page's structure, and whether it is page
// furniture rather than content.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace plaindoc {

// How an element's content is read.
enum class Shape : std::uint8_t {
  kInline,   // its text belongs to the block around it
  kBlock,    // a block of its own: its text is its own
  kVoid,     // no content and no end tag
  kRawText,  // its content is not text (script, style, ...): skipped to its end tag
};

// What an element is to the choice, as bits.
namespace role {
inline constexpr std::uint16_t kHolder = 1 << 0;     // may hold the main content whole
inline constexpr std::uint16_t kFurniture = 1 << 1;  // page furniture wherever it stands
inline constexpr std::uint16_t kHeading = 1 << 2;    // h1..h6
inline constexpr std::uint16_t kLink = 1 << 3;       // a
inline constexpr std::uint16_t kPre = 1 << 4;        // preformatted: kept as it is
inline constexpr std::uint16_t kListing = 1 << 5;    // lists and tables: dropped when mostly links
inline constexpr std::uint16_t kEndsParagraph = 1 << 6;  // its start tag ends an open p
inline constexpr std::uint16_t kTablePart = 1 << 7;      // inside a table's structure
inline constexpr std::uint16_t kMainElement = 1 << 8;    // article, main: the page says so
inline constexpr std::uint16_t kSiteHeader = 1 << 9;     // header: furniture unless it heads
inline constexpr std::uint16_t kForeign = 1 << 10;       // svg, math: "/>" ends an element
inline constexpr std::uint16_t kBody = 1 << 11;
}  // namespace role

// Which open element a start tag closes, as HTML's implied end tags do.
enum class Closes : std::uint8_t {
  kNothing,
  kItem,        // li closes an open li of its list
  kDefinition,  // dt, dd close an open dt or dd
  kCell,        // td, th close an open cell of their row
  kRow,         // tr closes an open row
  kRowGroup,    // tbody, thead, tfoot close an open row group
  kOption,      // option closes an open option
  kHeading,     // h1..h6 close an open heading
  kLink,        // a closes an open a
};

struct OutlineElement {
  std::string_view name;
  Shape shape;
  std::uint16_t roles = 0;
  Closes closes = Closes::kNothing;
};

namespace detail {
inline constexpr std::uint16_t kBlockHolder = role::kHolder | role::kEndsParagraph;
}  // namespace detail

// Sorted by name. An element not here is a block that may hold the content.
// clang-format off
inline constexpr auto kOutlineElements = [] {
  using namespace role;
  using detail::kBlockHolder;
  return std::to_array<OutlineElement>({
    {"a",          Shape::kInline,  kLink, Closes::kLink},
    {"abbr",       Shape::kInline},
    {"address",    Shape::kBlock,   kEndsParagraph},
    {"area",       Shape::kVoid},
    {"article",    Shape::kBlock,   kBlockHolder | kMainElement},
    {"aside",      Shape::kBlock,   kFurniture | kEndsParagraph},
    {"audio",      Shape::kBlock,   kFurniture},
    {"b",          Shape::kInline},
    {"base",       Shape::kVoid},
    {"bdi",        Shape::kInline},
    {"bdo",        Shape::kInline},
    {"big",        Shape::kInline},
    {"blockquote", Shape::kBlock,   kEndsParagraph},
    {"body",       Shape::kBlock,   kHolder | kBody},
    {"br",         Shape::kVoid},
    {"button",     Shape::kInline,  kFurniture},
    {"canvas",     Shape::kBlock,   kFurniture},
    {"caption",    Shape::kBlock,   kTablePart},
    {"center",     Shape::kBlock,   kBlockHolder},
    {"cite",       Shape::kInline},
    {"code",       Shape::kInline},
    {"col",        Shape::kVoid},
    {"colgroup",   Shape::kBlock,   kTablePart},
    {"data",       Shape::kInline},
    {"dd",         Shape::kBlock,   0, Closes::kDefinition},
    {"del",        Shape::kInline},
    {"details",    Shape::kBlock,   kEndsParagraph},
    {"dfn",        Shape::kInline},
    {"dialog",     Shape::kBlock,   kFurniture | kEndsParagraph},
    {"dir",        Shape::kBlock,   kListing | kEndsParagraph},
    {"div",        Shape::kBlock,   kBlockHolder},
    {"dl",         Shape::kBlock,   kListing | kEndsParagraph},
    {"dt",         Shape::kBlock,   0, Closes::kDefinition},
    {"em",         Shape::kInline},
    {"embed",      Shape::kVoid},
    {"fieldset",   Shape::kBlock,   kFurniture | kEndsParagraph},
    {"figcaption", Shape::kBlock,   kEndsParagraph},
    {"figure",     Shape::kBlock,   kEndsParagraph},
    {"font",       Shape::kInline},
    {"footer",     Shape::kBlock,   kFurniture | kEndsParagraph},
    {"form",       Shape::kBlock,   kFurniture | kBlockHolder},
    {"frameset",   Shape::kBlock},
    {"h1",         Shape::kBlock,   kHeading | kEndsParagraph, Closes::kHeading},
    {"h2",         Shape::kBlock,   kHeading | kEndsParagraph, Closes::kHeading},
    {"h3",         Shape::kBlock,   kHeading | kEndsParagraph, Closes::kHeading},
    {"h4",         Shape::kBlock,   kHeading | kEndsParagraph, Closes::kHeading},
    {"h5",         Shape::kBlock,   kHeading | kEndsParagraph, Closes::kHeading},
    {"h6",         Shape::kBlock,   kHeading | kEndsParagraph, Closes::kHeading},
    {"head",       Shape::kBlock},
    {"header",     Shape::kBlock,   kSiteHeader | kEndsParagraph},
    {"hgroup",     Shape::kBlock,   kEndsParagraph},
    {"hr",         Shape::kVoid,    kEndsParagraph},
    {"html",       Shape::kBlock},
    {"i",          Shape::kInline},
    {"iframe",     Shape::kRawText, kFurniture},
    {"img",        Shape::kVoid},
    {"input",      Shape::kVoid,    kFurniture},
    {"ins",        Shape::kInline},
    {"kbd",        Shape::kInline},
    {"label",      Shape::kInline,  kFurniture},
    {"legend",     Shape::kBlock,   kFurniture},
    {"li",         Shape::kBlock,   0, Closes::kItem},
    {"link",       Shape::kVoid},
    {"main",       Shape::kBlock,   kBlockHolder | kMainElement},
    {"mark",       Shape::kInline},
    {"math",       Shape::kInline,  kForeign},
    {"menu",       Shape::kBlock,   kFurniture | kEndsParagraph},
    {"meta",       Shape::kVoid},
    {"meter",      Shape::kInline,  kFurniture},
    {"nav",        Shape::kBlock,   kFurniture | kEndsParagraph},
    {"noembed",    Shape::kRawText},
    {"noframes",   Shape::kRawText},
    {"noscript",   Shape::kRawText, kFurniture},
    {"object",     Shape::kBlock,   kFurniture},
    {"ol",         Shape::kBlock,   kListing | kEndsParagraph},
    {"optgroup",   Shape::kBlock,   kFurniture},
    {"option",     Shape::kBlock,   kFurniture, Closes::kOption},
    {"p",          Shape::kBlock,   kEndsParagraph},
    {"param",      Shape::kVoid},
    {"picture",    Shape::kInline},
    {"pre",        Shape::kBlock,   kPre | kEndsParagraph},
    {"progress",   Shape::kInline,  kFurniture},
    {"q",          Shape::kInline},
    {"s",          Shape::kInline},
    {"samp",       Shape::kInline},
    {"script",     Shape::kRawText},
    {"section",    Shape::kBlock,   kBlockHolder},
    {"select",     Shape::kBlock,   kFurniture},
    {"small",      Shape::kInline},
    {"source",     Shape::kVoid},
    {"span",       Shape::kInline},
    {"strike",     Shape::kInline},
    {"strong",     Shape::kInline},
    {"style",      Shape::kRawText},
    {"sub",        Shape::kInline},
    {"sup",        Shape::kInline},
    {"svg",        Shape::kInline,  kFurniture | kForeign},
    {"table",      Shape::kBlock,   kListing | kEndsParagraph | kHolder},
    {"tbody",      Shape::kBlock,   kTablePart | kHolder, Closes::kRowGroup},
    {"td",         Shape::kBlock,   kTablePart | kHolder, Closes::kCell},
    {"template",   Shape::kRawText},
    {"textarea",   Shape::kRawText, kFurniture},
    {"tfoot",      Shape::kBlock,   kTablePart, Closes::kRowGroup},
    {"th",         Shape::kBlock,   kTablePart, Closes::kCell},
    {"thead",      Shape::kBlock,   kTablePart, Closes::kRowGroup},
    {"time",       Shape::kInline},
    {"title",      Shape::kRawText},
    {"tr",         Shape::kBlock,   kTablePart | kHolder, Closes::kRow},
    {"track",      Shape::kVoid},
    {"tt",         Shape::kInline},
    {"u",          Shape::kInline},
    {"ul",         Shape::kBlock,   kListing | kEndsParagraph},
    {"var",        Shape::kInline},
    {"video",      Shape::kBlock,   kFurniture},
    {"wbr",        Shape::kVoid},
    {"xmp",        Shape::kRawText, kPre},
  });
}();
// clang-format on

static_assert(std::ranges::is_sorted(kOutlineElements, {}, &OutlineElement::name));

// The row of kOutlineElements that names `name`.
constexpr std::size_t ElementRow(std::string_view name) {
  return static_cast<std::size_t>(
      std::ranges::lower_bound(kOutlineElements, name, {}, &OutlineElement::name) -
      kOutlineElements.begin());
}

// An element whose name is not in kOutlineElements.
inline constexpr OutlineElement kOtherElement{"", Shape::kBlock, role::kHolder};

}  // namespace plaindoc
