#pragma once

#include <cstdint>

#include "plaindoc/limits.h"

namespace plaindoc {

// How a file's bytes are read and written.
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

  bool operator==(const TextChoices&) const = default;
};

// What a converter is set up with, once, before its first file.
struct EngineOptions {
  TextMode mode = TextMode::kEightBit;
  // UTF-8 mode: the input is UTF-8 whatever its byte-order mark or markup declares
  // (text that its caller has already decoded).
  bool input_is_utf8 = false;
  // The largest input converted, and so the size of FileBuffer.
  std::int32_t largest_input = MaxFileSize;
  TextChoices text = {};
};

}  // namespace plaindoc
