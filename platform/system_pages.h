// Memory straight from the system, in whole pages, for blocks of a
// mebibyte or more (platform/large_pages.h takes smaller ones from the
// heap). Each system gives them its own way: see its file.
#ifndef ZESTAWNICA_PLATFORM_SYSTEM_PAGES_H_
#define ZESTAWNICA_PLATFORM_SYSTEM_PAGES_H_

#include <cstddef>

namespace zestawnica {

// size bytes of fresh pages, all zero; filled when they are about to be
// written whole, so that they are taken from the system in one call
// rather than a fault at a time, where it can. Throws std::bad_alloc.
void* MapPages(size_t size, bool filled);
// Gives back the pages MapPages gave for size bytes.
void UnmapPages(void* block, size_t size);

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_SYSTEM_PAGES_H_
