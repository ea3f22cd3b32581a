#include "platform/large_pages.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/system_pages.h"

namespace zestawnica {

namespace {

// Blocks this large come from the system; the build without fast paths
// takes every block from the heap.
#ifdef ZESTAWNICA_NO_FAST_PATHS
constexpr size_t kLargeSize = SIZE_MAX;
#else
constexpr size_t kLargeSize = size_t{1} << 20;
#endif

// block, which the heap gave, or std::bad_alloc when it gave none.
void* FromHeap(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

void* AllocateLarge(size_t size) {
  if (size >= kLargeSize) return MapPages(size, false);
  return FromHeap(std::malloc(size == 0 ? 1 : size));
}

void* AllocateZeroed(size_t size) {
  // Fresh pages from the system are zero.
  if (size >= kLargeSize) return MapPages(size, false);
  return FromHeap(std::calloc(size == 0 ? 1 : size, 1));
}

void* AllocateFilled(size_t size) {
  if (size >= kLargeSize) return MapPages(size, true);
  return FromHeap(std::malloc(size == 0 ? 1 : size));
}

void FreeLarge(void* block, size_t size) {
  if (size >= kLargeSize) {
    UnmapPages(block, size);
    return;
  }
  std::free(block);
}

}  // namespace zestawnica
