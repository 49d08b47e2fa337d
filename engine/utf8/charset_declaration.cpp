/*
 * Finds out which encoding a document's bytes are in before they are decoded, from a byte order
 * mark at the start or from the tags that declare one. The scan walks from "<" to "<" over the raw
 * bytes, reads the attributes of each <meta> it meets and stops at the first one that yields a
 * known encoding. Labels found on the way are trimmed, lowered and looked up by binary search in
 * one sorted table, so the names handed out by the scan are the table's own. An empty result means
 * that nothing usable was found. The byte order mark and the scan are separate questions: neither
 * function consults the other.
 */
#include "engine/utf8/charset_declaration.h"

#include <algorithm>
#include <array>

#include "engine/scanner/ascii.h"
#include "engine/utf8/tag_attributes.h"

namespace plaindoc {

namespace {

// One row of the label table. The label must be written in lower case, because lookups lower their
// key and then compare bytes. Both views refer to string literals, so an encoding name taken from
// a row stays valid for the whole run of the program.
struct LabelMapping {
  std::string_view label;
  std::string_view encoding;
};

// HTML's encoding labels, sorted by label, each with the iconv name of its
// encoding as a <meta> declares it: UTF-16 labels mean UTF-8 there, and
// x-user-defined Windows-1252. Where browsers decode a superset of the encoding
// a label names (GBK as GB18030, Big5 with HKSCS, Shift_JIS as Windows-31J,
// EUC-KR as Windows-949), iconv is asked for the superset.
// clang-format off
constexpr auto kLabels = std::to_array<LabelMapping>({
    {"866",                 "ibm866"},
    {"ansi_x3.4-1968",      "windows-1252"},
    {"arabic",              "iso-8859-6"},
    {"ascii",               "windows-1252"},
    {"asmo-708",            "iso-8859-6"},
    {"big5",                "big5-hkscs"},
    {"big5-hkscs",          "big5-hkscs"},
    {"chinese",             "gb18030"},
    {"cn-big5",             "big5-hkscs"},
    {"cp1250",              "windows-1250"},
    {"cp1251",              "windows-1251"},
    {"cp1252",              "windows-1252"},
    {"cp1253",              "windows-1253"},
    {"cp1254",              "windows-1254"},
    {"cp1255",              "windows-1255"},
    {"cp1256",              "windows-1256"},
    {"cp1257",              "windows-1257"},
    {"cp1258",              "windows-1258"},
    {"cp819",               "windows-1252"},
    {"cp866",               "ibm866"},
    {"csbig5",              "big5-hkscs"},
    {"cseuckr",             "cp949"},
    {"cseucpkdfmtjapanese", "euc-jp"},
    {"csgb2312",            "gb18030"},
    {"csibm866",            "ibm866"},
    {"csiso2022jp",         "iso-2022-jp"},
    {"csiso2022kr",         "replacement"},
    {"csiso58gb231280",     "gb18030"},
    {"csiso88596e",         "iso-8859-6"},
    {"csiso88596i",         "iso-8859-6"},
    {"csiso88598e",         "iso-8859-8"},
    {"csiso88598i",         "iso-8859-8"},
    {"csisolatin1",         "windows-1252"},
    {"csisolatin2",         "iso-8859-2"},
    {"csisolatin3",         "iso-8859-3"},
    {"csisolatin4",         "iso-8859-4"},
    {"csisolatin5",         "windows-1254"},
    {"csisolatin6",         "iso-8859-10"},
    {"csisolatin9",         "iso-8859-15"},
    {"csisolatinarabic",    "iso-8859-6"},
    {"csisolatincyrillic",  "iso-8859-5"},
    {"csisolatingreek",     "iso-8859-7"},
    {"csisolatinhebrew",    "iso-8859-8"},
    {"cskoi8r",             "koi8-r"},
    {"csksc56011987",       "cp949"},
    {"csmacintosh",         "macintosh"},
    {"csshiftjis",          "windows-31j"},
    {"csunicode",           "utf-8"},
    {"cyrillic",            "iso-8859-5"},
    {"dos-874",             "windows-874"},
    {"ecma-114",            "iso-8859-6"},
    {"ecma-118",            "iso-8859-7"},
    {"elot_928",            "iso-8859-7"},
    {"euc-jp",              "euc-jp"},
    {"euc-kr",              "cp949"},
    {"gb18030",             "gb18030"},
    {"gb2312",              "gb18030"},
    {"gb_2312",             "gb18030"},
    {"gb_2312-80",          "gb18030"},
    {"gbk",                 "gb18030"},
    {"greek",               "iso-8859-7"},
    {"greek8",              "iso-8859-7"},
    {"hebrew",              "iso-8859-8"},
    {"hz-gb-2312",          "replacement"},
    {"ibm819",              "windows-1252"},
    {"ibm866",              "ibm866"},
    {"iso-10646-ucs-2",     "utf-8"},
    {"iso-2022-cn",         "replacement"},
    {"iso-2022-cn-ext",     "replacement"},
    {"iso-2022-jp",         "iso-2022-jp"},
    {"iso-2022-kr",         "replacement"},
    {"iso-8859-1",          "windows-1252"},
    {"iso-8859-10",         "iso-8859-10"},
    {"iso-8859-11",         "windows-874"},
    {"iso-8859-13",         "iso-8859-13"},
    {"iso-8859-14",         "iso-8859-14"},
    {"iso-8859-15",         "iso-8859-15"},
    {"iso-8859-16",         "iso-8859-16"},
    {"iso-8859-2",          "iso-8859-2"},
    {"iso-8859-3",          "iso-8859-3"},
    {"iso-8859-4",          "iso-8859-4"},
    {"iso-8859-5",          "iso-8859-5"},
    {"iso-8859-6",          "iso-8859-6"},
    {"iso-8859-6-e",        "iso-8859-6"},
    {"iso-8859-6-i",        "iso-8859-6"},
    {"iso-8859-7",          "iso-8859-7"},
    {"iso-8859-8",          "iso-8859-8"},
    {"iso-8859-8-e",        "iso-8859-8"},
    {"iso-8859-8-i",        "iso-8859-8"},
    {"iso-8859-9",          "windows-1254"},
    {"iso-ir-100",          "windows-1252"},
    {"iso-ir-101",          "iso-8859-2"},
    {"iso-ir-109",          "iso-8859-3"},
    {"iso-ir-110",          "iso-8859-4"},
    {"iso-ir-126",          "iso-8859-7"},
    {"iso-ir-127",          "iso-8859-6"},
    {"iso-ir-138",          "iso-8859-8"},
    {"iso-ir-144",          "iso-8859-5"},
    {"iso-ir-148",          "windows-1254"},
    {"iso-ir-149",          "cp949"},
    {"iso-ir-157",          "iso-8859-10"},
    {"iso-ir-58",           "gb18030"},
    {"iso8859-1",           "windows-1252"},
    {"iso8859-10",          "iso-8859-10"},
    {"iso8859-11",          "windows-874"},
    {"iso8859-13",          "iso-8859-13"},
    {"iso8859-14",          "iso-8859-14"},
    {"iso8859-15",          "iso-8859-15"},
    {"iso8859-2",           "iso-8859-2"},
    {"iso8859-3",           "iso-8859-3"},
    {"iso8859-4",           "iso-8859-4"},
    {"iso8859-5",           "iso-8859-5"},
    {"iso8859-6",           "iso-8859-6"},
    {"iso8859-7",           "iso-8859-7"},
    {"iso8859-8",           "iso-8859-8"},
    {"iso8859-9",           "windows-1254"},
    {"iso88591",            "windows-1252"},
    {"iso885910",           "iso-8859-10"},
    {"iso885911",           "windows-874"},
    {"iso885913",           "iso-8859-13"},
    {"iso885914",           "iso-8859-14"},
    {"iso885915",           "iso-8859-15"},
    {"iso88592",            "iso-8859-2"},
    {"iso88593",            "iso-8859-3"},
    {"iso88594",            "iso-8859-4"},
    {"iso88595",            "iso-8859-5"},
    {"iso88596",            "iso-8859-6"},
    {"iso88597",            "iso-8859-7"},
    {"iso88598",            "iso-8859-8"},
    {"iso88599",            "windows-1254"},
    {"iso_8859-1",          "windows-1252"},
    {"iso_8859-15",         "iso-8859-15"},
    {"iso_8859-1:1987",     "windows-1252"},
    {"iso_8859-2",          "iso-8859-2"},
    {"iso_8859-2:1987",     "iso-8859-2"},
    {"iso_8859-3",          "iso-8859-3"},
    {"iso_8859-3:1988",     "iso-8859-3"},
    {"iso_8859-4",          "iso-8859-4"},
    {"iso_8859-4:1988",     "iso-8859-4"},
    {"iso_8859-5",          "iso-8859-5"},
    {"iso_8859-5:1988",     "iso-8859-5"},
    {"iso_8859-6",          "iso-8859-6"},
    {"iso_8859-6:1987",     "iso-8859-6"},
    {"iso_8859-7",          "iso-8859-7"},
    {"iso_8859-7:1987",     "iso-8859-7"},
    {"iso_8859-8",          "iso-8859-8"},
    {"iso_8859-8:1988",     "iso-8859-8"},
    {"iso_8859-9",          "windows-1254"},
    {"iso_8859-9:1989",     "windows-1254"},
    {"koi",                 "koi8-r"},
    {"koi8",                "koi8-r"},
    {"koi8-r",              "koi8-r"},
    {"koi8-ru",             "koi8-u"},
    {"koi8-u",              "koi8-u"},
    {"koi8_r",              "koi8-r"},
    {"korean",              "cp949"},
    {"ks_c_5601-1987",      "cp949"},
    {"ks_c_5601-1989",      "cp949"},
    {"ksc5601",             "cp949"},
    {"ksc_5601",            "cp949"},
    {"l1",                  "windows-1252"},
    {"l2",                  "iso-8859-2"},
    {"l3",                  "iso-8859-3"},
    {"l4",                  "iso-8859-4"},
    {"l5",                  "windows-1254"},
    {"l6",                  "iso-8859-10"},
    {"l9",                  "iso-8859-15"},
    {"latin1",              "windows-1252"},
    {"latin2",              "iso-8859-2"},
    {"latin3",              "iso-8859-3"},
    {"latin4",              "iso-8859-4"},
    {"latin5",              "windows-1254"},
    {"latin6",              "iso-8859-10"},
    {"logical",             "iso-8859-8"},
    {"mac",                 "macintosh"},
    {"macintosh",           "macintosh"},
    {"ms932",               "windows-31j"},
    {"ms_kanji",            "windows-31j"},
    {"replacement",         "replacement"},
    {"shift-jis",           "windows-31j"},
    {"shift_jis",           "windows-31j"},
    {"sjis",                "windows-31j"},
    {"sun_eu_greek",        "iso-8859-7"},
    {"tis-620",             "windows-874"},
    {"ucs-2",               "utf-8"},
    {"unicode",             "utf-8"},
    {"unicode-1-1-utf-8",   "utf-8"},
    {"unicode11utf8",       "utf-8"},
    {"unicode20utf8",       "utf-8"},
    {"unicodefeff",         "utf-8"},
    {"unicodefffe",         "utf-8"},
    {"us-ascii",            "windows-1252"},
    {"utf-16",              "utf-8"},
    {"utf-16be",            "utf-8"},
    {"utf-16le",            "utf-8"},
    {"utf-8",               "utf-8"},
    {"utf8",                "utf-8"},
    {"visual",              "iso-8859-8"},
    {"windows-1250",        "windows-1250"},
    {"windows-1251",        "windows-1251"},
    {"windows-1252",        "windows-1252"},
    {"windows-1253",        "windows-1253"},
    {"windows-1254",        "windows-1254"},
    {"windows-1255",        "windows-1255"},
    {"windows-1256",        "windows-1256"},
    {"windows-1257",        "windows-1257"},
    {"windows-1258",        "windows-1258"},
    {"windows-31j",         "windows-31j"},
    {"windows-874",         "windows-874"},
    {"windows-949",         "cp949"},
    {"x-cp1250",            "windows-1250"},
    {"x-cp1251",            "windows-1251"},
    {"x-cp1252",            "windows-1252"},
    {"x-cp1253",            "windows-1253"},
    {"x-cp1254",            "windows-1254"},
    {"x-cp1255",            "windows-1255"},
    {"x-cp1256",            "windows-1256"},
    {"x-cp1257",            "windows-1257"},
    {"x-cp1258",            "windows-1258"},
    {"x-euc-jp",            "euc-jp"},
    {"x-gbk",               "gb18030"},
    {"x-mac-cyrillic",      "mac-cyrillic"},
    {"x-mac-roman",         "macintosh"},
    {"x-mac-ukrainian",     "mac-cyrillic"},
    {"x-sjis",              "windows-31j"},
    {"x-unicode20utf8",     "utf-8"},
    {"x-user-defined",      "windows-1252"},
    {"x-x-big5",            "big5-hkscs"},
});
// clang-format on

static_assert(std::ranges::is_sorted(kLabels, {}, &LabelMapping::label));

// The prescan of a document's bytes: one pass over its tags, as a browser makes it
// before decoding, continued inside the head past the first kDeclarationReach bytes.
class Prescan {
 public:
  // Keeps a view and no copy, so the bytes must outlive the object.
  explicit Prescan(std::string_view bytes) : bytes_(bytes) {}

  // Returns the first encoding that a <meta> declares, or an empty view. Each branch either moves
  // at_ forward or leaves the loop, which is what makes the scan end. A <meta> with an unknown
  // label does not end it; a later one may still declare an encoding.
  std::string_view Run() {
    while (at_ < bytes_.size()) {
      const std::size_t open = bytes_.find('<', at_);
      if (open == std::string_view::npos) break;
      at_ = open;
      // Both conditions are needed: within the first kDeclarationReach bytes a <meta> counts even
      // inside the body, and beyond them the scan goes on for as long as the head has not been
      // left.
      if (at_ >= kDeclarationReach && left_head_) break;
      const std::string_view rest = bytes_.substr(at_);
      if (rest.starts_with("<!--")) {
        // Up to a ">" with "--" before it that follows the "<!": "<!-->" ends.
        const std::size_t end = rest.find("-->", 2);
        // A comment that is never closed takes in the rest of the bytes, so no declaration can
        // follow.
        if (end == std::string_view::npos) break;
        at_ += end + 3;
      } else if (rest.size() > 5 && EqualIgnoringCase(rest.substr(0, 5), "<meta") &&
                 (IsMarkupBlank(rest[5]) || rest[5] == '/')) {
        // The offset handed over is that of the blank or "/" right after "<meta". Meta moves at_
        // past the tag even when it finds nothing, so no further step is needed here. A longer
        // name such as "<metadata" fails the test above and is skipped as an ordinary tag.
        const std::string_view encoding = Meta(at_ + 5);
        if (!encoding.empty()) return encoding;
      } else if (rest.size() > 1 && (IsAsciiLetter(rest[1]) || (rest[1] == '/' && rest.size() > 2 &&
                                                                IsAsciiLetter(rest[2])))) {
        // Once set, the flag stays set: a later tag cannot bring the scan back into the head.
        left_head_ = left_head_ || LeavesHead(rest);
        // Asked again because this very tag may be the one that leaves the head; the scan then
        // stops without reading its attributes.
        if (at_ >= kDeclarationReach && left_head_) break;
        // Starts right after "<", so for an end tag the "/" is read as part of the name.
        SkipTag(at_ + 1);
      } else if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '/' || rest[1] == '?')) {
        // A doctype, a "<?" or a "</" without a letter after it has no attributes to read and runs
        // to the next ">", quoted or not.
        const std::size_t end = bytes_.find('>', at_ + 2);
        if (end == std::string_view::npos) break;
        at_ = end + 1;
      } else {
        // A "<" that opens nothing, as in "a < b", is stepped over; otherwise the next search
        // would find the same one again.
        ++at_;
      }
    }
    return {};
  }

 private:
  // Past the first bytes only the head counts: after its end, or a body, the scan
  // stops.
  static bool LeavesHead(std::string_view tag) {
    // The tag must be longer than the name, since the character after the name is looked at as
    // well. That character lets a longer name with the same beginning, such as "</header", be told
    // apart.
    const auto named = [&](std::string_view name) {
      return tag.size() > name.size() && EqualIgnoringCase(tag.substr(0, name.size()), name) &&
             EndsElementName(tag[name.size()]);
    };
    // The end tag of the head and the start tag of the body count, while "<head" and "</body" do
    // not.
    return named("</head") || named("<body");
  }

  // `from` must not be beyond the end of the bytes, or substr throws. Run checks the size of the
  // rest before it passes an offset on.
  std::string_view Tail(std::size_t from) const { return bytes_.substr(from); }

  // Moves past a tag whose name starts at `from`: its name, then its attributes.
  void SkipTag(std::size_t from) {
    const std::string_view tag = Tail(from);
    // Counts from the start of `tag`, not of the document; `from` is added back at the end. A "/"
    // does not end the name here, so "<br/>" has the name "br/".
    std::size_t at = 0;
    while (at < tag.size() && !IsMarkupBlank(tag[at]) && tag[at] != '>') ++at;
    TagAttribute attribute;
    // The loop is run for its effect on `at`. Leaving the end of the tag to NextAttribute, rather
    // than searching for ">", keeps this in step with how Meta finds it.
    while (NextAttribute(tag, at, attribute)) {
    }
    // One past the character that `at` stopped on: for "<p>" at the start, 1 + 1 + 1 = 3. When the
    // bytes end inside the tag this is one more than their size, which the loop condition in Run
    // accepts as the end.
    at_ = from + at + 1;
  }

  // The encoding that the <meta> whose attributes start at `from` declares; empty
  // when it declares none that is known. Moves past the tag.
  std::string_view Meta(std::size_t from) {
    const std::string_view tag = Tail(from);
    std::size_t at = 0;
    // The names met so far, held without allocating. Once sixteen are stored, further attributes
    // are still acted on but no longer recorded.
    std::array<std::string_view, 16> seen;
    std::size_t seen_count = 0;
    // Set by http-equiv="content-type". It is weighed after the loop because the attribute may
    // stand before or after the content it belongs to.
    bool got_pragma = false;
    enum { kNoNeed, kNeedPragma, kNoPragma } need = kNoNeed;
    std::string_view encoding;
    TagAttribute attribute;
    bool closed = true;
    while (NextAttribute(tag, at, attribute, &closed)) {
      // Only the first of attributes that share a name counts.
      if (std::any_of(seen.begin(), seen.begin() + seen_count, [&](std::string_view name) {
            return EqualIgnoringCase(name, attribute.name);
          }))
        continue;
      if (seen_count < seen.size()) seen[seen_count++] = attribute.name;
      if (EqualIgnoringCase(attribute.name, "http-equiv")) {
        got_pragma = got_pragma || EqualIgnoringCase(attribute.value, "content-type");
      } else if (EqualIgnoringCase(attribute.name, "content")) {
        // A charset attribute read earlier has set `need` already, so content cannot replace what
        // it gave.
        if (encoding.empty() && need == kNoNeed) {
          const std::string_view label = CharsetInContent(attribute.value);
          if (!label.empty()) {
            encoding = EncodingForLabel(label);
            // Set even when the label is unknown. The encoding is then empty, and unless a charset
            // attribute follows, the tag declares nothing.
            need = kNeedPragma;
          }
        }
      } else if (EqualIgnoringCase(attribute.name, "charset") && need != kNoPragma) {
        // Overrides whatever content gave, in either order of the attributes. An unknown label
        // here clears an encoding found in content, so the tag then declares nothing.
        encoding = EncodingForLabel(attribute.value);
        need = kNoPragma;
      }
    }
    // Done before the returns below, so that Run goes on after this tag whatever the outcome.
    at_ = from + at + 1;
    // A tag cut off by the end of the bytes declares nothing.
    if (!closed || at >= tag.size()) return {};
    // For example, content="text/html; charset=utf-8" gives "utf-8" beside
    // http-equiv="content-type" and nothing without it.
    if (need == kNoNeed || (need == kNeedPragma && !got_pragma)) return {};
    // May still be empty, for an unknown label; Run then keeps looking.
    return encoding;
  }

  // The label after "charset", blanks and "=" in a content attribute's value: up to
  // its closing quote when quoted, else up to a blank or ";".
  static std::string_view CharsetInContent(std::string_view value) {
    std::size_t at = 0;
    // Another round is made when a "charset" turns out not to be followed by "=". In "charset
    // charset=x" the first match leads to the "c" at 8, the second to the "=" at 15, and the label
    // is "x".
    for (;;) {
      std::size_t found = std::string_view::npos;
      // Searched by hand because find would respect case. The bound keeps seven characters
      // available, and a value shorter than that gives no match.
      for (std::size_t i = at; i + 7 <= value.size(); ++i) {
        if (EqualIgnoringCase(value.substr(i, 7), "charset")) {
          found = i;
          break;
        }
      }
      if (found == std::string_view::npos) return {};
      // Also the place where the next round resumes, so each round starts further on and the loop
      // ends.
      at = found + 7;
      while (at < value.size() && IsMarkupBlank(value[at])) ++at;
      if (at >= value.size()) return {};
      if (value[at] != '=') continue;
      ++at;
      while (at < value.size() && IsMarkupBlank(value[at])) ++at;
      if (at >= value.size()) return {};
      const char quote = value[at];
      if (quote == '"' || quote == '\'') {
        const std::size_t close = value.find(quote, at + 1);
        // A quote that is never closed gives no label, rather than the rest of the value.
        if (close == std::string_view::npos) return {};
        // Leaves both quotes out: in charset="utf-8" they stand at 8 and 14, so 14 - 8 - 1 = 5
        // characters are taken from 9.
        return value.substr(at + 1, close - at - 1);
      }
      std::size_t end = at;
      while (end < value.size() && !IsMarkupBlank(value[end]) && value[end] != ';') ++end;
      // Empty when a ";" follows the "=" at once; Meta treats that like a value without a label.
      return value.substr(at, end - at);
    }
  }

  std::string_view bytes_;
  // The offset where the scan goes on. It only grows, and may end up one past the size after a tag
  // that is cut off.
  std::size_t at_ = 0;
  bool left_head_ = false;  // a body or the head's end tag came before at_
};

}  // namespace

// Gives the encoding and the length of the mark in bytes, or a default value when the bytes start
// with none. Unlike a <meta> label, a mark can mean real UTF-16, so the byte order is kept in the
// name.
ByteOrderMark ByteOrderMarkOf(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return {"utf-8", 3};
  if (bytes.starts_with("\xFE\xFF")) return {"utf-16be", 2};
  if (bytes.starts_with("\xFF\xFE")) return {"utf-16le", 2};
  return {};
}

// The result refers to the label table or is empty, never to `bytes`, so it may be kept after the
// document's bytes are gone.
std::string_view DeclaredEncoding(std::string_view bytes) {
  return Prescan(bytes).Run();
}

// Ignores blanks around the label and the case of ASCII letters: " Latin1 " is looked up as
// "latin1" and gives "windows-1252". Empty for a label that is blank, too long or not in the
// table.
std::string_view EncodingForLabel(std::string_view label) {
  while (!label.empty() && IsMarkupBlank(label.front())) label.remove_prefix(1);
  while (!label.empty() && IsMarkupBlank(label.back())) label.remove_suffix(1);
  // Large enough for the longest label of the table, which has 19 characters. A longer label added
  // there must still fit, or it could never be matched.
  std::array<char, 24> lowered;
  // Must come before the copy below, which would otherwise write past the end of the buffer.
  if (label.empty() || label.size() > lowered.size()) return {};
  std::ranges::transform(label, lowered.begin(), LowerAscii);
  const std::string_view key(lowered.data(), label.size());
  // Depends on the table being sorted, which the static_assert above enforces. The search gives
  // the first label not less than the key, so equality has to be checked: "utf-7" lands on "utf-8"
  // and is turned down.
  const auto row = std::ranges::lower_bound(kLabels, key, {}, &LabelMapping::label);
  return row != kLabels.end() && row->label == key ? row->encoding : std::string_view();
}

}  // namespace plaindoc
