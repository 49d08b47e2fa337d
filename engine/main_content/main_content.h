#pragma once

// The UTF-8 mode's main-content room: from a decoded page, the text of its main
// content alone, which the scanner then reads as it reads any page.
#include <string>
#include <string_view>
#include <vector>

#include "engine/main_content/content_choice.h"
#include "engine/main_content/page_outline.h"

namespace plaindoc {

class MainContent {
 public:
  // The page's main content: the stretches chosen, joined, a block's end between
  // stretches that stood apart; the whole page when no main content stands out.
  // Valid until the next call.
  std::string_view Of(std::string_view page);

 private:
  PageOutline outline_;
  ContentChoice choice_;
  std::vector<KeptStretch> kept_;
  std::string text_;
};

}  // namespace plaindoc
