// The first pass of the main-content choice: the page's elements as a browser
// nests them (implied end tags, void and raw-text elements, an end tag closing
// what is open inside its element), with the text each block holds. One pass,
// no look-back beyond a few open elements: linear however deep or long the page.
#include "engine/main_content/page_outline.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/main_content/furniture_signals.h"
#include "engine/scanner/ascii.h"
#include "engine/scanner/byte_search.h"
#include "engine/scanner/byte_words.h"
#include "engine/utf8/tag_attributes.h"
#include "engine/utf8/text_tag_end.h"

namespace plaindoc {

namespace {

using Pos = std::int32_t;

constexpr std::uint32_t NameNumber(std::string_view name) {
  const auto at = std::ranges::lower_bound(kOutlineElements, name, {}, &OutlineElement::name);
  return static_cast<std::uint32_t>(at - kOutlineElements.begin());
}

constexpr std::uint32_t kP = NameNumber("p");
constexpr std::uint32_t kLi = NameNumber("li");
constexpr std::uint32_t kDt = NameNumber("dt");
constexpr std::uint32_t kDd = NameNumber("dd");
constexpr std::uint32_t kTd = NameNumber("td");
constexpr std::uint32_t kTh = NameNumber("th");
constexpr std::uint32_t kTr = NameNumber("tr");
constexpr std::uint32_t kTable = NameNumber("table");
constexpr std::uint32_t kTbody = NameNumber("tbody");
constexpr std::uint32_t kThead = NameNumber("thead");
constexpr std::uint32_t kTfoot = NameNumber("tfoot");
constexpr std::uint32_t kCaption = NameNumber("caption");
constexpr std::uint32_t kButton = NameNumber("button");
constexpr std::uint32_t kUl = NameNumber("ul");
constexpr std::uint32_t kOl = NameNumber("ol");
constexpr std::uint32_t kMenu = NameNumber("menu");
constexpr std::uint32_t kDir = NameNumber("dir");
constexpr std::uint32_t kDl = NameNumber("dl");
constexpr std::uint32_t kOption = NameNumber("option");
constexpr std::uint32_t kA = NameNumber("a");
constexpr std::uint32_t kBody = NameNumber("body");
constexpr std::uint32_t kHtml = NameNumber("html");

// How far down the open elements an implied end tag looks for the element it
// closes: far enough for any real page, and a bound for a hostile one.
constexpr int kImpliedReach = 64;

// The characters of a word that a reader sees, as bits 0x80 of their first bytes.
std::uint64_t SeenBytes(std::uint64_t word) {
  // A byte 10xxxxxx continues a sequence: its top bit set and the next one clear.
  const std::uint64_t continuing = word & ~(word << 1) & 0x8080808080808080;
  return Unmarked(BytesBelow(word, ' ' + 1) | continuing);
}

// One bit a byte, summed into the top byte by one multiplication.
std::int32_t MarkedCount(std::uint64_t marks) {
  return static_cast<std::int32_t>(((marks >> 7) * 0x0101010101010101) >> 56);
}

// Characters that a reader sees: not blanks (nor other bytes below the space),
// and each UTF-8 sequence once; eight bytes at a time, the last few too when the
// text goes on to `limit`.
std::int32_t CountCharacters(const char* from, const char* to, const char* limit) {
  std::int32_t count = 0;
  const char* c = from;
  for (; c + kWordBytes <= to; c += kWordBytes) count += MarkedCount(SeenBytes(LoadWord(c)));
  if (c < to && c + kWordBytes <= limit) {
    const auto kept = static_cast<std::size_t>(to - c);
    return count + MarkedCount(KeepBytes(SeenBytes(LoadWord(c)), kept));
  }
  for (; c < to; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    count += byte > ' ' && (byte & 0xC0) != 0x80;
  }
  return count;
}

// The position just past the tag whose "<" is at lt, as the scanner reads it; the
// end of the text when it is never closed.
Pos PastTag(std::string_view text, Pos lt) {
  const Pos size = static_cast<Pos>(text.size());
  const Pos end = lt + 1 < size ? TextTagEnd(text.data(), lt + 1, size) : -1;
  return end < 0 ? size : end + 1;
}

// Element names by their first eight bytes, lowered (PackBytes): most are found by
// one multiplication in a table made when compiling, as the scanner finds its own.
constexpr int kNameSlotBits = 12;
constexpr std::uint8_t kNoElement = 0xFF;
static_assert(kOutlineElements.size() < kNoElement);

struct NameSlots {
  std::uint64_t multiplier = 0;
  std::array<std::uint8_t, std::size_t{1} << kNameSlotBits> rows{};  // kNoElement for none
  std::array<std::uint64_t, kOutlineElements.size()> packed{};       // PackBytes of each name
};

constexpr std::size_t NameSlotOf(std::uint64_t name, std::uint64_t multiplier) {
  return static_cast<std::size_t>((name * multiplier) >> (64 - kNameSlotBits));
}

constexpr NameSlots kNameSlots = [] {
  for (std::uint64_t multiplier = 0x9E3779B97F4A7C15;; multiplier += 0x2545F4914F6CDD1E) {
    NameSlots table{multiplier | 1, {}, {}};
    table.rows.fill(kNoElement);
    bool clash = false;
    for (std::size_t row = 0; row < kOutlineElements.size() && !clash; ++row) {
      const std::uint64_t name = PackBytes(kOutlineElements[row].name);
      std::uint8_t& slot = table.rows[NameSlotOf(name, table.multiplier)];
      clash = slot != kNoElement;
      slot = static_cast<std::uint8_t>(row);
    }
    if (clash) continue;
    for (std::size_t row = 0; row < kOutlineElements.size(); ++row) {
      table.packed[row] = PackBytes(kOutlineElements[row].name);
    }
    return table;
  }
}();

// Names of no element of kOutlineElements share this many numbers after theirs,
// by a hash of the name: two such names rarely share one.
constexpr std::uint32_t kOtherNames = 4096;

// Where the name that starts at `from` ends, byte by byte.
Pos NameEnd(std::string_view text, Pos from) {
  Pos i = from;
  while (i < static_cast<Pos>(text.size()) && !EndsElementName(text[i])) ++i;
  return i;
}

// An element name of a tag: where it ends, its number and its element.
struct ElementName {
  Pos end = 0;
  // Where the tag ends when a ">" ends its name, no quote before it; else -1.
  Pos tag_end = -1;
  std::uint32_t number = 0;
  const OutlineElement* element = &kOtherElement;
};

// The number of a name that no element of kOutlineElements has: a hash of it.
std::uint32_t OtherNameNumber(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 16777619u;
  return static_cast<std::uint32_t>(kOutlineElements.size()) + hash % kOtherNames;
}

// The element name that starts at `from`, byte by byte: a long name, one near the
// end of the text, or one of no element of kOutlineElements.
[[gnu::noinline]] ElementName NameAtSlowly(std::string_view text, Pos from) {
  ElementName found;
  found.end = NameEnd(text, from);
  const auto length = static_cast<std::size_t>(found.end - from);
  const std::string_view name = text.substr(static_cast<std::size_t>(from), length);
  const std::uint64_t head = LowerAsciiWord(PackBytes(name));
  const std::uint8_t row = kNameSlots.rows[NameSlotOf(head, kNameSlots.multiplier)];
  if (row != kNoElement && EqualIgnoringCase(kOutlineElements[row].name, name)) {
    found.number = row;
    found.element = &kOutlineElements[row];
    return found;
  }
  found.number = OtherNameNumber(name);
  return found;
}

// The element name that starts at `from`. Most names are told by their first eight
// bytes, lowered at once: the first byte below "0" or a ">" among them ends the
// name, when it is one that ends names.
ElementName NameAt(std::string_view text, Pos from) {
  if (from + static_cast<Pos>(kWordBytes) <= static_cast<Pos>(text.size())) {
    const std::uint64_t word = LoadWord(text.data() + from);
    const std::size_t length = FirstMarked(BytesBelow(word, '0') | BytesEqual(word, '>'));
    const char after = length < kWordBytes ? text[static_cast<std::size_t>(from) + length] : 'a';
    if (EndsElementName(after)) {
      const std::uint64_t head = LowerAsciiWord(KeepBytes(word, length));
      const std::uint8_t row = kNameSlots.rows[NameSlotOf(head, kNameSlots.multiplier)];
      if (row != kNoElement && kNameSlots.packed[row] == head &&
          kOutlineElements[row].name.size() == length) {
        const Pos end = from + static_cast<Pos>(length);
        return {end, after == '>' ? end : -1, row, &kOutlineElements[row]};
      }
    }
  }
  return NameAtSlowly(text, from);
}

// The first letters of the attributes that the choice asks about: class, id, role,
// hidden, style, aria-hidden, itemprop.
constexpr std::array<bool, 256> kAskedFirst = [] {
  std::array<bool, 256> first{};
  for (const char c : std::string_view("cirhsa")) first[static_cast<unsigned char>(c)] = true;
  return first;
}();

// Whether an id is made from a title ("sharing-with-a-single-developer"): its
// words are the title's, not the page's names for its parts.
bool IdFromTitle(std::string_view id) {
  constexpr int kTitleWords = 4;
  int words = 1;
  for (const char c : id) words += c == '-' || c == '_';
  return words >= kTitleWords;
}

}  // namespace

struct PageOutline::Reader {
  Reader(PageOutline& outline, std::string_view text)
      : outline(outline), nodes(outline.nodes_), text(text), open_count(outline.open_count_) {}

  PageOutline& outline;
  std::vector<OutlineNode>& nodes;
  std::string_view text;
  std::vector<std::int32_t> open{0};    // the open elements, innermost last
  std::vector<std::int32_t> blocks{0};  // the innermost block around each of them
  // Open elements by name number: all 0 again once the page is read.
  std::vector<std::int32_t>& open_count;
  std::vector<std::int32_t> last_child{-1};
  int links = 0;
  int pre = 0;
  int foreign = 0;
  int main_elements = 0;

  std::int32_t& OpenCount(std::uint32_t number) { return open_count[number]; }

  void AddText(Pos from, Pos to) {
    if (from >= to) return;
    const std::int32_t characters =
        CountCharacters(text.data() + from, text.data() + to, text.data() + text.size());
    OutlineNode& block = nodes[static_cast<std::size_t>(blocks.back())];
    block.own_text += characters;
    if (links > 0) block.own_link_text += characters;
  }

  void Close(Pos content_end, Pos end) {
    const std::int32_t i = open.back();
    OutlineNode& node = nodes[static_cast<std::size_t>(i)];
    node.content_end = content_end;
    node.end = end;
    node.last = static_cast<std::int32_t>(nodes.size()) - 1;
    --OpenCount(node.name);
    const std::uint16_t roles = node.element->roles;
    if ((roles & role::kLink) != 0) --links;
    if ((roles & role::kPre) != 0) --pre;
    if ((roles & role::kForeign) != 0) --foreign;
    if ((roles & role::kMainElement) != 0) --main_elements;
    open.pop_back();
    blocks.pop_back();
  }

  // Closes the open elements down to and with the innermost of `names`, unless one
  // of `bounds` comes first or it is not within reach; `at` is where they end.
  void CloseDownTo(std::initializer_list<std::uint32_t> names,
                   std::initializer_list<std::uint32_t> bounds, Pos at) {
    const std::size_t floor = open.size() > kImpliedReach + 1 ? open.size() - kImpliedReach : 1;
    for (std::size_t k = open.size(); k-- > floor;) {
      const std::uint32_t number = nodes[static_cast<std::size_t>(open[k])].name;
      if (std::ranges::find(names, number) != names.end()) {
        while (open.size() > k) Close(at, at);
        return;
      }
      if (std::ranges::find(bounds, number) != bounds.end()) return;
    }
  }

  bool AnyOpen(std::initializer_list<std::uint32_t> names) {
    return std::ranges::any_of(names, [&](std::uint32_t n) { return OpenCount(n) > 0; });
  }

  void CloseImplied(const OutlineElement& element, Pos at) {
    if ((element.roles & role::kEndsParagraph) != 0 && OpenCount(kP) > 0) {
      CloseDownTo({kP}, {kTable, kTd, kTh, kCaption, kButton}, at);
    }
    switch (element.closes) {
      case Closes::kNothing:
        break;
      case Closes::kItem:
        if (AnyOpen({kLi})) CloseDownTo({kLi}, {kUl, kOl, kMenu, kDir, kTable, kTd, kTh}, at);
        break;
      case Closes::kDefinition:
        if (AnyOpen({kDt, kDd})) CloseDownTo({kDt, kDd}, {kDl, kTable, kTd, kTh}, at);
        break;
      case Closes::kCell:
        if (AnyOpen({kTd, kTh})) CloseDownTo({kTd, kTh}, {kTr, kTable}, at);
        break;
      case Closes::kRow:
        if (AnyOpen({kTr})) CloseDownTo({kTr}, {kTable, kTbody, kThead, kTfoot}, at);
        break;
      case Closes::kRowGroup:
        if (AnyOpen({kTbody, kThead, kTfoot})) CloseDownTo({kTbody, kThead, kTfoot}, {kTable}, at);
        break;
      case Closes::kOption:
        if (nodes[static_cast<std::size_t>(open.back())].name == kOption) Close(at, at);
        break;
      case Closes::kHeading:
        if ((nodes[static_cast<std::size_t>(open.back())].element->roles & role::kHeading) != 0) {
          Close(at, at);
        }
        break;
      case Closes::kLink:
        if (links > 0) CloseDownTo({kA}, {}, at);
        break;
    }
  }

  // The hints of a start tag's attributes, in `raw` after the name.
  std::uint8_t AttributeHints(std::string_view raw) {
    std::uint8_t hints = 0;
    std::size_t at = 0;
    TagAttribute attribute;
    while (NextAttribute(raw, at, attribute)) {
      const std::string_view n = attribute.name;
      const std::string_view v = attribute.value;
      // Most attributes are none of these: told apart by their size and first letter.
      if (n.size() < 2 || n.size() > 11 ||
          !kAskedFirst[static_cast<unsigned char>(LowerAscii(n[0]))]) {
        continue;
      }
      if (EqualIgnoringCase(n, "class") || (EqualIgnoringCase(n, "id") && !IdFromTitle(v))) {
        const std::uint8_t says = outline.class_words_.Of(v);
        if ((says & words::kFurniture) != 0) hints |= hint::kFurnitureWords;
        if ((says & words::kContent) != 0) hints |= hint::kContent;
        if ((says & words::kHidden) != 0) hints |= hint::kHidden;
      } else if (EqualIgnoringCase(n, "role")) {
        if (FurnitureRole(v)) hints |= hint::kFurniture;
        if (EqualIgnoringCase(v, "article") || EqualIgnoringCase(v, "main"))
          hints |= hint::kArticle;
      } else if (EqualIgnoringCase(n, "hidden")) {
        hints |= hint::kHidden;
      } else if (EqualIgnoringCase(n, "style")) {
        if (HiddenByStyle(v)) hints |= hint::kHidden;
      } else if (EqualIgnoringCase(n, "aria-hidden")) {
        if (EqualIgnoringCase(v, "true")) hints |= hint::kFurniture;
      } else if (EqualIgnoringCase(n, "itemprop")) {
        if (EqualIgnoringCase(v, "articlebody")) hints |= hint::kArticle;
      }
    }
    return hints;
  }

  // A start tag whose "<" is at lt; returns the last position it takes.
  Pos StartTag(Pos lt) {
    const ElementName name = NameAt(text, lt + 1);
    const Pos name_end = name.end;
    const Pos after = name.tag_end >= 0 ? name.tag_end + 1 : PastTag(text, lt);
    const Pos tag_end = after - 1;
    const OutlineElement* element = name.element;
    const std::uint32_t number = name.number;
    // Text-level elements without a role are not modelled: their text is their block's.
    if (element->shape == Shape::kInline && element->roles == 0) return tag_end;
    if (number == kBody || number == kHtml) {
      if (number == kBody && outline.body_ == 0 && OpenCount(kBody) == 0) {
        // The body holds the rest of the page, whatever stands open before it.
        while (open.size() > 1 && nodes[static_cast<std::size_t>(open.back())].name != kHtml)
          Close(lt, lt);
      } else {
        return after - 1;
      }
    }
    CloseImplied(*element, lt);
    // Void elements stand for no content and need no place, unless they are furniture.
    if (element->shape == Shape::kVoid && (element->roles & role::kFurniture) == 0) return tag_end;
    const std::string_view raw = text.substr(static_cast<std::size_t>(name_end),
                                             static_cast<std::size_t>(tag_end - name_end));
    const bool self_closing = foreign > 0 && !raw.empty() && raw.back() == '/';

    const auto index = static_cast<std::int32_t>(nodes.size());
    OutlineNode& node = nodes.emplace_back();
    node.start = lt;
    node.content = after;
    node.parent = open.back();
    node.last = index;
    node.element = element;
    node.name = number;
    if (element->shape != Shape::kInline || (element->roles & role::kForeign) != 0) {
      node.hints = AttributeHints(raw);
    }
    if ((element->roles & role::kFurniture) != 0) node.hints |= hint::kFurniture;
    if ((element->roles & role::kMainElement) != 0) node.hints |= hint::kArticle;
    if ((element->roles & role::kSiteHeader) != 0 && main_elements == 0) {
      node.hints |= hint::kFurniture;
    }
    if (pre > 0) node.hints |= hint::kInPre;
    const OutlineNode& parent = nodes[static_cast<std::size_t>(node.parent)];
    if ((parent.hints & (hint::kArticle | hint::kInArticle)) != 0) node.hints |= hint::kInArticle;
    // Linked in as the last child of its parent.
    std::int32_t& last = last_child[static_cast<std::size_t>(node.parent)];
    if (last >= 0) {
      nodes[static_cast<std::size_t>(last)].next_sibling = index;
    } else {
      nodes[static_cast<std::size_t>(node.parent)].first_child = index;
    }
    last = index;
    last_child.push_back(-1);
    if (number == kBody) outline.body_ = index;

    const std::uint16_t roles = element->roles;
    const bool void_element = element->shape == Shape::kVoid || self_closing;
    if (void_element) {
      node.content_end = node.end = after;
      return after - 1;
    }
    open.push_back(index);
    blocks.push_back(element->shape == Shape::kInline ? blocks.back() : index);
    ++OpenCount(number);
    if ((roles & role::kLink) != 0) ++links;
    if ((roles & role::kPre) != 0) ++pre;
    if ((roles & role::kForeign) != 0) ++foreign;
    if ((roles & role::kMainElement) != 0) ++main_elements;
    if (element->shape == Shape::kRawText) return RawTextEnd(after);
    return after - 1;
  }

  // The content of a raw-text element runs to its end tag; the last position taken.
  Pos RawTextEnd(Pos from) {
    const std::string_view element_name =
        nodes[static_cast<std::size_t>(open.back())].element->name;
    const Pos size = static_cast<Pos>(text.size());
    for (Pos c = from; c + 1 < size;) {
      const void* found = std::memchr(text.data() + c, '<', static_cast<std::size_t>(size - c));
      if (found == nullptr) break;
      c = static_cast<Pos>(static_cast<const char*>(found) - text.data());
      if (c + 1 >= size) break;  // a "<" at the end ends nothing
      const Pos name_at = c + 2;
      const Pos after = name_at + static_cast<Pos>(element_name.size());
      if (text[c + 1] == '/' && after <= size &&
          EqualIgnoringCase(text.substr(static_cast<std::size_t>(name_at), element_name.size()),
                            element_name) &&
          (after == size || EndsElementName(text[after]))) {
        const Pos past = PastTag(text, c);
        Close(c, past);
        return past - 1;
      }
      ++c;
    }
    Close(size, size);
    return size - 1;
  }

  Pos EndTag(Pos lt) {
    const ElementName name = NameAt(text, lt + 2);
    const Pos after = name.tag_end >= 0 ? name.tag_end + 1 : PastTag(text, lt);
    const std::uint32_t number = name.number;
    if (number == kBody || number == kHtml || OpenCount(number) == 0) return after - 1;
    while (open.size() > 1) {
      const bool found = nodes[static_cast<std::size_t>(open.back())].name == number;
      Close(lt, found ? after : lt);
      if (found) break;
    }
    return after - 1;
  }

  // A "<" that starts no tag: a comment, a bogus comment, or text.
  Pos OtherMarkup(Pos lt) {
    const std::string_view rest = text.substr(static_cast<std::size_t>(lt));
    if (rest.starts_with("<!--")) {
      // As the scanner ends a comment: at the first "-->" after "<!".
      const std::size_t end = rest.find("-->", 2);
      return end == std::string_view::npos ? static_cast<Pos>(text.size()) - 1
                                           : lt + static_cast<Pos>(end) + 2;
    }
    if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?' || rest[1] == '/')) {
      const std::size_t end = rest.find('>', 1);
      return end == std::string_view::npos ? static_cast<Pos>(text.size()) - 1
                                           : lt + static_cast<Pos>(end);
    }
    AddText(lt, lt + 1);
    return lt;
  }

  void ReadAll() {
    const Pos size = static_cast<Pos>(text.size());
    Pos p = 0;
    while (p < size) {
      const Pos found = FindByte(text.data(), p, size, '<');
      const Pos lt = found < 0 ? size : found;
      AddText(p, lt);
      if (lt >= size) break;
      const char next = lt + 1 < size ? text[lt + 1] : '\0';
      Pos last;
      if (IsAsciiLetter(next)) {
        last = StartTag(lt);
      } else if (next == '/' && lt + 2 < size && IsAsciiLetter(text[lt + 2])) {
        last = EndTag(lt);
      } else {
        last = OtherMarkup(lt);
      }
      p = last + 1;
    }
    while (open.size() > 1) Close(size, size);
    OutlineNode& root = nodes.front();
    root.content_end = root.end = size;
    root.last = static_cast<std::int32_t>(nodes.size()) - 1;
  }
};

void PageOutline::Read(std::string_view text) {
  nodes_.clear();
  body_ = 0;
  OutlineNode& root = nodes_.emplace_back();
  root.name = kDocumentName;
  root.end = root.content_end = static_cast<std::int32_t>(text.size());
  open_count_.resize(kOutlineElements.size() + kOtherNames, 0);
  Reader reader(*this, text);
  reader.ReadAll();
}

}  // namespace plaindoc
