#include "engine/main_content/main_content.h"

namespace plaindoc {

namespace {

// What stands between stretches that stood apart: a block's end, as any element
// of a block does, whatever surrounds it.
constexpr std::string_view kBlockEnd = "<div>";

}  // namespace

std::string_view MainContent::Of(std::string_view page) {
  outline_.Read(page);
  if (!choice_.Choose(outline_, kept_)) return page;
  text_.clear();
  for (const KeptStretch& stretch : kept_) {
    if (stretch.apart) text_ += kBlockEnd;
    text_.append(page.substr(static_cast<std::size_t>(stretch.from),
                             static_cast<std::size_t>(stretch.to - stretch.from)));
  }
  return text_;
}

}  // namespace plaindoc
