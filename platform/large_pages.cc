#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace zestawnica {

namespace {

constexpr size_t kLargeSize = size_t{1} << 20;

}  // namespace

void* AllocateLarge(size_t size) {
  if (size < kLargeSize) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }
  void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  ::madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void* AllocateZeroed(size_t size) {
  if (size < kLargeSize) {
    void* block = std::calloc(size == 0 ? 1 : size, 1);
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }
  // Fresh pages from the system are zero.
  return AllocateLarge(size);
}

void FreeLarge(void* block, size_t size) {
  if (size < kLargeSize) {
    std::free(block);
  } else {
    ::munmap(block, size);
  }
}

}  // namespace zestawnica
