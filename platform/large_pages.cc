#include "platform/large_pages.h"

#ifndef ZESTAWNICA_PORTABLE
#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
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

// Whether the system holds free blocks of huge-page size for size bytes
// twice over, so that huge pages for them cost no compaction of memory:
// where they are short, the kernel would move pages about on the first
// touch, for longer than the smaller pages cost. The counts are those of
// /proc/buddyinfo, blocks of each order free in each zone.
bool HugePagesFreeFor(size_t size) {
  std::ifstream info("/proc/buddyinfo");
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  constexpr size_t kHugePage = size_t{2} << 20;
  size_t free_bytes = 0;
  for (std::string line; std::getline(info, line);) {
    // "Node 0, zone   Normal  <order 0> <order 1> ..."
    std::istringstream fields(line.substr(line.find("zone") + 4));
    std::string zone;
    fields >> zone;
    size_t block = page;
    for (size_t count; fields >> count; block *= 2) {
      if (block >= kHugePage) free_bytes += count * block;
    }
  }
  return free_bytes >= 2 * size;
}

void* MapPages(size_t size) {
  void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  if (HugePagesFreeFor(size)) ::madvise(block, size, MADV_HUGEPAGE);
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

void* AllocateFilled(size_t size) {
#ifndef ZESTAWNICA_PORTABLE
  if (size >= kLargeSize) {
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    if (HugePagesFreeFor(size)) ::madvise(block, size, MADV_HUGEPAGE);
    // Every page at once: one call instead of a fault a page. Where the
    // system cannot, the pages come as they are first written.
    ::madvise(block, size, MADV_POPULATE_WRITE);
    return block;
  }
#endif
  return FromHeap(std::malloc(size == 0 ? 1 : size));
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
