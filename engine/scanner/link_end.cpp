// Where a link's end tag stands, for the link rules of both modes.
#include <cstring>

#include "engine/converter.h"
#include "engine/scanner/ascii.h"

namespace plaindoc {

// The first position from `from` on that holds "<", "/" and "a" or "A", with all
// three bytes inside the data (in the UTF-8 mode with the name ended there); -1
// when there is none.
Pos Converter::FindLinkEnd(Pos from) {
  if (link_search_from_ >= 0 && link_search_from_ <= from && (link_end_ < 0 || link_end_ >= from)) {
    return link_end_;
  }
  link_search_from_ = from;
  link_end_ = -1;
  const char* data = data_;
  for (Pos c = from; c + 2 < size_;) {
    const void* found = std::memchr(data + c, '<', static_cast<std::size_t>(size_ - 2 - c));
    if (found == nullptr) break;
    c = static_cast<Pos>(static_cast<const char*>(found) - data);
    if (data[c + 1] == '/' && (data[c + 2] == 'a' || data[c + 2] == 'A') &&
        (!InTextMode() || c + 3 == size_ || EndsElementName(data[c + 3]))) {
      link_end_ = c;
      break;
    }
    ++c;
  }
  return link_end_;
}

}  // namespace plaindoc
