// The two ways a document is read and written, and the UTF-8 mode's choices of
// what it writes, shared by the engine, every front end and the library's options.
#pragma once

#include <cstdint>

namespace plaindoc {

enum class TextMode : std::uint8_t {
  kEightBit,  // bytes in, bytes out: the Latin-1 rules, quirks included (the default)
  kUtf8,      // decoded by its declared charset, every HTML reference, UTF-8 lines
              // counted in display columns
};

// How the UTF-8 mode shows the target of a link whose label does not say it.
enum class LinkTargets : std::uint8_t {
  kInline,  // in brackets after the label (the default)
  kEnd,     // a number in brackets after the label; the numbered targets end the document
  kNone,    // the label alone
};

// What the UTF-8 mode writes of a page; the 8-bit mode writes everything as it is.
struct TextChoices {
  bool main_content = false;  // the page's main content only, without the page around it
  bool marks = true;          // emphasis marks and heading decorations
  bool wrap = true;           // paragraphs wrapped at the line length; else one line each
  LinkTargets links = LinkTargets::kInline;
};

}  // namespace plaindoc
