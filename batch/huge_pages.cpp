#include "batch/huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace plaindoc {

void AskForHugePages(void* data, std::size_t size) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + size) / page * page;
  // Advice the system may refuse (no huge pages here): the buffer works as it is.
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace plaindoc
