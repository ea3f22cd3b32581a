#include "report/temporary_room.h"

#include <string>

#include "platform/temporary_files.h"
#include "text/error.h"

namespace zestawnica {

namespace {

// Bytes in mebibytes, one decimal, a Polish decimal comma; rounded up or
// down, so that what is needed never shows as less than what is free.
std::string Mebibytes(uint64_t bytes, bool up) {
  constexpr uint64_t kMebibyte = 1 << 20;
  const uint64_t tenths = bytes / kMebibyte * 10 + (bytes % kMebibyte * 10 + (up ? kMebibyte - 1 : 0)) / kMebibyte;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " MiB";
}

}  // namespace

void EnsureTemporaryRoom(const std::string& folder, uint64_t bytes) {
  // A folder the library cannot write to, it leaves for another, whose
  // room would go unchecked.
  uint64_t free = 0;
  int err = FreeBytesIn(folder, &free);
  if (err == 0) err = CheckCanCreateFiles(folder);
  if (err != 0) throw InOutError::Refused("folder plików tymczasowych " + folder + ": " + SystemErrorReason(err));
  if (free < bytes) {
    throw InOutError::Refused("brak miejsca w folderze plików tymczasowych " + folder + " (potrzeba do " +
                              Mebibytes(bytes, true) + ", wolne " + Mebibytes(free, false) + ")");
  }
}

}  // namespace zestawnica
