#include "platform/system_pages.h"

#include <windows.h>

#include <new>

namespace zestawnica {

// Pages are committed as they are: large pages need a privilege that
// accounts rarely hold, and the system gives committed pages as they are
// first touched, with no call to take them all at once.
void* MapPages(size_t size, bool) {
  void* block = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void UnmapPages(void* block, size_t) { ::VirtualFree(block, 0, MEM_RELEASE); }

}  // namespace zestawnica
