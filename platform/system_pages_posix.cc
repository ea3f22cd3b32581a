#include "platform/system_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <new>
#include <sstream>
#include <string>

namespace zestawnica {

namespace {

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

}  // namespace

void* MapPages(size_t size, bool filled) {
  void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  if (HugePagesFreeFor(size)) ::madvise(block, size, MADV_HUGEPAGE);
  // Every page at once: one call instead of a fault a page. Where the
  // system cannot, the pages come as they are first written.
  if (filled) ::madvise(block, size, MADV_POPULATE_WRITE);
  return block;
}

void UnmapPages(void* block, size_t size) { ::munmap(block, size); }

}  // namespace zestawnica
