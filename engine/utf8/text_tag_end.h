#pragma once

// Where a tag ends as the UTF-8 mode reads it: at the first ">" outside its quoted
// values, a value never closed ending at the first ">" after its quote. For the
// readers of a page other than the scanner, so that all of them agree.
#include "engine/scanner/byte_search.h"

namespace plaindoc {

// The ">" that ends the tag whose text (after its "<") starts at `from`; -1 when
// there is none before `size`.
BytePos TextTagEnd(const char* data, BytePos from, BytePos size);

}  // namespace plaindoc
