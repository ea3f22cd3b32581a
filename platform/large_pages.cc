#include "platform/large_pages.h"

#ifndef ZESTAWNICA_PORTABLE
#include <sys/mman.h>
#endif

#include <cstdlib>
#include <new>

namespace zestawnica {

namespace {

// block, which the heap gave, or std::bad_alloc when it gave none.
void* FromHeap(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

#ifndef ZESTAWNICA_PORTABLE
// Blocks this large come from the system (the portable build takes every
// block from the heap).
constexpr size_t kLargeSize = size_t{1} << 20;

void* MapPages(size_t size) {
  void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  ::madvise(block, size, MADV_HUGEPAGE);
  return block;
}
#endif

}  // namespace

void* AllocateLarge(size_t size) {
#ifndef ZESTAWNICA_PORTABLE
  if (size >= kLargeSize) return MapPages(size);
#endif
  return FromHeap(std::malloc(size == 0 ? 1 : size));
}

void* AllocateZeroed(size_t size) {
#ifndef ZESTAWNICA_PORTABLE
  // Fresh pages from the system are zero.
  if (size >= kLargeSize) return MapPages(size);
#endif
  return FromHeap(std::calloc(size == 0 ? 1 : size, 1));
}

void FreeLarge(void* block, [[maybe_unused]] size_t size) {
#ifndef ZESTAWNICA_PORTABLE
  if (size >= kLargeSize) {
    ::munmap(block, size);
    return;
  }
#endif
  std::free(block);
}

}  // namespace zestawnica
