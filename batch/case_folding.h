#pragma once

// Letter case as the file lists ignore it: simple Unicode case folding, one UTF-16
// unit for one, so that a name keeps its length. Turkish rules are left out.

namespace plaindoc {

// `c` folded; ASCII takes the short way. Half of a surrogate pair stays as it is.
char16_t FoldedCase(char16_t c);

}  // namespace plaindoc
