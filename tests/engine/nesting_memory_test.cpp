// Blocks nested in one another as deep as a page goes: the UTF-8 mode's layout
// must take memory in proportion to the page, not its square. The heap this
// program holds is counted by its own operator new, so that the test tells the
// growth without a clock.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "test_host.h"

namespace {

std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now = live_bytes += malloc_usable_size(p);
  std::size_t peak = peak_bytes.load();
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void Free(void* p) noexcept {
  if (p == nullptr) return;
  live_bytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept {
  Free(p);
}
void operator delete[](void* p) noexcept {
  Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Free(p);
}

namespace plaindoc::testing {
namespace {

std::string RepeatTo(std::string_view piece, std::size_t size) {
  std::string out;
  while (out.size() < size) out += piece;
  out.resize(size);
  return out;
}

// The most heap the conversion of `page` held beyond what was held before it,
// per byte of the page.
double PeakPerByte(const std::string& page) {
  TestHost host(79);
  Converter converter(host, {.mode = TextMode::kUtf8});
  const std::size_t before = live_bytes.load();
  peak_bytes = before;
  converter.ScanDocument(converter.Load(page));
  return static_cast<double>(peak_bytes.load() - before) / static_cast<double>(page.size());
}

TEST(NestingMemoryTest, EveryNestingTakesMemoryInProportionToThePage) {
  constexpr std::string_view kPieces[] = {
      "<table><tr><td><ul><li>a",
      "<ul><li><table><tr><td>a",
      "<blockquote><table><tr><td>a",
      "<dl><dd><table><tr><td>a",
      "<table><tr><td><blockquote>a",
      "<table><tr><td><dl><dd>a",
      "<ol><li><dl><dd>a",
      "<ul><li>a",
  };
  constexpr std::size_t kSmall = 25 * 1024;
  for (std::string_view piece : kPieces) {
    const double small = PeakPerByte(RepeatTo(piece, kSmall));
    const double large = PeakPerByte(RepeatTo(piece, 4 * kSmall));
    // A square growth would take four times as much a byte at four times the size.
    EXPECT_LT(large, 1.5 * std::max(small, 1.0)) << piece << ": " << small << " then " << large;
  }
}

}  // namespace
}  // namespace plaindoc::testing
