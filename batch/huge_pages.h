#pragma once

// Large buffers in huge pages, where the system gives them on request: touching
// fresh memory then costs a page fault per 2 MiB rather than per 4 KiB, the
// dearest part of reading a file of megabytes.
#include <cstddef>

namespace plaindoc {

// Buffers at least this large are worth asking for.
inline constexpr std::size_t kHugePageBuffer = std::size_t{4} << 20;

// Asks for huge pages for the whole pages of data[0..size) not yet touched. Only
// advice: where the system has none to give, nothing changes.
void AskForHugePages(void* data, std::size_t size);

}  // namespace plaindoc
