#pragma once

// Which characters lean on the word before them, as a reader writes them: no
// blank goes between a word and a closing mark of punctuation.
#include <string_view>

namespace plaindoc {

// Whether `text` (valid UTF-8) starts with a character that follows the word
// before it without a blank: punctuation that ends or closes (".", ",", ")", "」",
// "”" ...) or a blank itself. False for empty text.
bool StartsLeaningOnWord(std::string_view text);

}  // namespace plaindoc
