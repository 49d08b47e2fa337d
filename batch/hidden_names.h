#pragma once

#include <string>

// The names a new file takes beside its target while it replaces it, and the
// clearing of such a file that a killed process left behind. The names are few and
// fixed for each target, "." + the target's name (its first 200 bytes) +
// ".plaindoc-" + one digit, so that what is left can be found again without reading
// the folder and can never be more than kHiddenNames per target. A write in progress
// holds its file locked (flock), which a killed process's lock no longer does.

namespace plaindoc {

inline constexpr int kHiddenNames = 4;

// The hidden name number `slot` (0 .. kHiddenNames - 1) for the target `name`.
std::string HiddenName(const std::string& name, int slot);

// Marks the file open as `fd` as a write in progress until every descriptor of its
// opening is closed. False when another process holds it (clearing it as a leftover).
bool HoldAsInProgress(int fd);

// Removes the file named `hidden` in the folder `dir` when it is a leftover: a
// regular file with a single link that no write in progress holds. A link, a folder,
// a file with other names or one being written stays. True when the name is free.
bool ClearLeftover(int dir, const std::string& hidden);

}  // namespace plaindoc
