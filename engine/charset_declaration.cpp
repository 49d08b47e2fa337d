/*
 * Finds the encoding that a document names for itself and turns it into a name for iconv.
 * ByteOrderMarkOf looks at the first bytes alone; DeclaredCharset walks the <meta> tags in a
 * lowered copy of the document's start and lets CharsetInTag read each; EncodingForLabel maps the
 * label found. Nothing found is an empty result throughout.
 */
#include "engine/charset_declaration.h"

#include <algorithm>
#include <array>

#include "engine/ascii.h"

namespace plaindoc {

namespace {

struct LabelMapping {
  std::string_view label;
  std::string_view encoding;
};

// Labels that name another encoding than iconv would take them for.
// clang-format off
constexpr auto kLabelMappings = std::to_array<LabelMapping>({
    {"ansi_x3.4-1968",      "windows-1252"},
    {"ascii",               "windows-1252"},
    {"cp1252",              "windows-1252"},
    {"cp819",               "windows-1252"},
    {"csisolatin1",         "windows-1252"},
    {"ibm819",              "windows-1252"},
    {"iso-8859-1",          "windows-1252"},
    {"iso-ir-100",          "windows-1252"},
    {"iso8859-1",           "windows-1252"},
    {"iso88591",            "windows-1252"},
    {"iso_8859-1",          "windows-1252"},
    {"iso_8859-1:1987",     "windows-1252"},
    {"l1",                  "windows-1252"},
    {"latin1",              "windows-1252"},
    {"us-ascii",            "windows-1252"},
    {"windows-1252",        "windows-1252"},
    {"x-cp1252",            "windows-1252"},
    {"csunicode",           "utf-8"},
    {"iso-10646-ucs-2",     "utf-8"},
    {"ucs-2",               "utf-8"},
    {"unicode",             "utf-8"},
    {"unicodefffe",         "utf-8"},
    {"utf-16",              "utf-8"},
    {"utf-16be",            "utf-8"},
    {"utf-16le",            "utf-8"},
    {"utf-8",               "utf-8"},
    {"utf8",                "utf-8"},
});
// clang-format on

bool IsLabelByte(char c) {
  // Capitals are not accepted, and the table holds lower case only, so EncodingForLabel returns
  // empty for a label that was not lowered first.
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
         c == ':';
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(), LowerAscii);
  return lowered;
}

// The charset label in one <meta ...> tag's lowered text: after "charset", blanks,
// "=", blanks and an optional quote, up to a quote, blank, ";" or the end.
std::string_view CharsetInTag(std::string_view tag) {
  // A "charset" with no "=" and value after it is passed over, so content="charset notes;
  // charset=koi8-r" still gives koi8-r.
  for (std::size_t at = tag.find("charset"); at != std::string_view::npos;
       at = tag.find("charset", at + 1)) {
    std::size_t i = at + 7;
    while (i < tag.size() && IsMarkupBlank(tag[i])) ++i;
    if (i == tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && IsMarkupBlank(tag[i])) ++i;
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) ++i;
    const std::size_t start = i;
    // A "/" ends the label too, so that <meta charset=utf-8/> gives "utf-8".
    while (i < tag.size() && tag[i] != '"' && tag[i] != '\'' && tag[i] != ';' && tag[i] != '/' &&
           !IsMarkupBlank(tag[i])) {
      ++i;
    }
    if (i > start) return tag.substr(start, i - start);
  }
  return {};
}

}  // namespace

ByteOrderMark ByteOrderMarkOf(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return {"utf-8", 3};
  if (bytes.starts_with("\xFE\xFF")) return {"utf-16be", 2};
  if (bytes.starts_with("\xFF\xFE")) return {"utf-16le", 2};
  return {};
}

std::string DeclaredCharset(std::string_view bytes) {
  // Only the start is copied and lowered, so the cost does not grow with the document; substr
  // takes less when the input is shorter.
  const std::string head = Lowered(bytes.substr(0, kDeclarationReach));
  for (std::size_t at = head.find("<meta"); at != std::string::npos;
       at = head.find("<meta", at + 1)) {
    // The name must end after "<meta", so "<metadata>" is skipped.
    if (at + 5 < head.size() && !IsMarkupBlank(head[at + 5]) && head[at + 5] != '/') continue;
    const std::size_t end = head.find('>', at);
    // With no ">" left within reach, no later tag can be complete either, so the search ends.
    if (end == std::string::npos) break;
    const std::string_view label = CharsetInTag(std::string_view(head).substr(at, end - at));
    // The label is a view into `head`, which ends with this function, so a copy is returned.
    if (!label.empty()) return std::string(label);
  }
  return {};
}

std::string EncodingForLabel(std::string_view label) {
  // The whole label must match: "latin1" becomes "windows-1252", while "koi8-r" is not listed and
  // goes on to the check below, which returns it unchanged.
  const auto mapping = std::ranges::find(kLabelMappings, label, &LabelMapping::label);
  if (mapping != kLabelMappings.end()) return std::string(mapping->encoding);
  // Anything else goes to iconv by name, so only a plain name may pass: no path,
  // no "//" suffix of options.
  if (label.empty() || label.size() > 40 || !std::ranges::all_of(label, IsLabelByte)) return {};
  return std::string(label);
}

}  // namespace plaindoc
