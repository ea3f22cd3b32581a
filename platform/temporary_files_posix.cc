#include "platform/temporary_files.h"

#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zestawnica {

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] == '/' ? folder : "/tmp";
}

int CheckCanCreateFiles(const std::string& folder) {
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int FreeBytesIn(const std::string& folder, uint64_t* bytes) {
  struct statvfs system {};
  if (::statvfs(folder.c_str(), &system) != 0) return errno;
  *bytes = (::geteuid() == 0 ? system.f_bfree : system.f_bavail) * uint64_t{system.f_frsize};
  return 0;
}

TemporaryFile::TemporaryFile() : handle_(-1) {}

TemporaryFile::~TemporaryFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

int TemporaryFile::Create() {
  // A file in memory, which no one else sees and which goes with its
  // descriptor; the system opens it again by the descriptor's name.
  handle_ = ::memfd_create("zestawnica-arkusz", MFD_CLOEXEC);
  if (handle_ < 0) return errno;
  name_ = "/proc/self/fd/" + std::to_string(handle_);
  return 0;
}

// The file in memory goes with the program already.
void TemporaryFile::MarkWritten() {}

int TemporaryFile::ReadAt(uint64_t offset, char* bytes, size_t size, size_t* got) const {
  for (;;) {
    const ssize_t read = ::pread(static_cast<int>(handle_), bytes, size, static_cast<off_t>(offset));
    if (read >= 0) {
      *got = static_cast<size_t>(read);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

}  // namespace zestawnica
