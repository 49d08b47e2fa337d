#pragma once

// The text a reader sees of markup that the UTF-8 mode shows in one piece: an
// attribute's value (an image's alt, a field's value) or an element's content
// read at once (a button's label, an option, a textarea). References decoded,
// blanks collapsed to single spaces, the ends trimmed, valid UTF-8.
#include <string>
#include <string_view>

namespace plaindoc {

// How an element's content is read.
enum class ContentReading {
  kTagsDropped,  // tags left out, an image's alt text read in its place
  kTagsAsText,   // no markup inside: a "<" is text (a textarea's content)
  kSvgDropped,   // as kTagsDropped, the content of svg elements left out too
};

// An attribute's value as written (quotes removed).
std::string TextOfValue(std::string_view raw_value);

// The content of an element, from after its start tag up to its end tag. The
// content of script, style and template elements and comments are never text.
std::string TextOfContent(std::string_view raw, ContentReading reading);

}  // namespace plaindoc
