#pragma once

// Which characters lean on the word before them, as a reader writes them: no
// blank goes between a word and a closing mark of punctuation.
#include <string_view>

namespace plaindoc {

// Whether `text` (valid UTF-8) starts with a character that follows the word
// before it without a blank: punctuation that ends or closes (".", ",", ")", "」",
// "”" ...) or a blank itself. False for empty text.
bool StartsLeaningOnWord(std::string_view text);

// The part of a word that a line must hold whole: of a bracketed word, as a
// link's target is written, up to the "]" that closes it when punctuation or
// another bracketed word follows, so that what leans on it may go on the next
// line of a narrow cell; of any other word, all of it.
// Most words start otherwise, and are told apart inline.
std::string_view BracketedPartOf(std::string_view word);
inline std::string_view WholePartOf(std::string_view word) {
  return word.starts_with('[') ? BracketedPartOf(word) : word;
}

}  // namespace plaindoc
