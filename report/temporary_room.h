// Room in the folder of temporary files, for a library that writes its
// temporary files without telling when a write fails.
#ifndef ZESTAWNICA_REPORT_TEMPORARY_ROOM_H_
#define ZESTAWNICA_REPORT_TEMPORARY_ROOM_H_

#include <cstdint>
#include <string>

namespace zestawnica {

// Returns when folder can be written to and its file system has bytes
// free for this user (root counting the blocks kept for it). Throws
// InOutError, its reason naming folder: why it cannot be written to, or
// the bytes needed and free.
void EnsureTemporaryRoom(const std::string& folder, uint64_t bytes);

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_TEMPORARY_ROOM_H_
