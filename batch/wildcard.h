#pragma once

#include <string>
#include <string_view>

#include "plaindoc/limits.h"

// The file lists' name filter: ";"-separated wildcard patterns where "*" is any run
// of characters and "?" one UTF-16 unit. Nothing else is special (no "[...]" sets),
// and letter case is ignored by simple Unicode case folding. Names are not read from
// any directory here.

namespace plaindoc {

// Whether `name` matches, as a whole, any of the patterns of `mask`. An empty
// pattern matches nothing.
bool MatchesMask(std::u16string_view name, std::u16string_view mask);

// A name's bytes as text, the way the window decodes file names: UTF-8, each byte
// that starts no valid sequence standing for one U+FFFD, a leading byte-order mark
// dropped.
std::u16string DecodeFileName(std::string_view bytes);

}  // namespace plaindoc
