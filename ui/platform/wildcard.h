#pragma once

#include <QString>

// The file list's name filter: ";"-separated wildcard patterns where "*" is any run
// of characters and "?" one character. Nothing else is special (no "[...]" sets), and
// letter case is ignored; names are not read from any directory here.

namespace plaindoc {

// Whether `name` matches, as a whole, any of the patterns of `mask`. An empty
// pattern matches nothing.
bool MatchesMask(const QString& name, const QString& mask);

}  // namespace plaindoc
