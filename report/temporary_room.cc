#include "report/temporary_room.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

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

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] == '/' ? folder : "/tmp";
}

void EnsureTemporaryRoom(const std::string& folder, uint64_t bytes) {
  // A folder the library cannot write to, it leaves for another, whose
  // room would go unchecked.
  struct statvfs system {};
  if (::statvfs(folder.c_str(), &system) != 0 || ::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw InOutError::Refused("folder plików tymczasowych " + folder + ": " + SystemErrorReason(errno));
  }
  const uint64_t free = (::geteuid() == 0 ? system.f_bfree : system.f_bavail) * uint64_t{system.f_frsize};
  if (free < bytes) {
    throw InOutError::Refused("brak miejsca w folderze plików tymczasowych " + folder + " (potrzeba do " +
                              Mebibytes(bytes, true) + ", wolne " + Mebibytes(free, false) + ")");
  }
}

}  // namespace zestawnica
