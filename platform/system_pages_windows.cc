#include "platform/system_pages.h"

#include <windows.h>

#include <new>

namespace zestawnica {

namespace {

// The system's page size.
size_t PageSize() {
  SYSTEM_INFO system;
  ::GetSystemInfo(&system);
  return system.dwPageSize;
}

}  // namespace

// Large pages need a privilege that accounts rarely hold, and the system
// has no call that takes committed pages all at once: pages about to be
// filled are written here, a byte each, so that each is taken by one
// fault that gives it fresh. A file read into pages not yet written would
// otherwise find them first read (Wine's check of a buffer reads each page
// before writing it back), which maps the shared page of zeros and then
// copies it on the write, with a flush of every processor's view of the
// memory for each page.
void* MapPages(size_t size, bool filled) {
  void* block = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) throw std::bad_alloc();
  if (filled) {
    static const size_t page = PageSize();
    volatile char* const bytes = static_cast<char*>(block);
    for (size_t at = 0; at < size; at += page) bytes[at] = 0;
  }
  return block;
}

void UnmapPages(void* block, size_t) { ::VirtualFree(block, 0, MEM_RELEASE); }

}  // namespace zestawnica
