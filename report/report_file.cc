#include "report/report_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "text/cp1250.h"
#include "text/error.h"

namespace zestawnica {

namespace {

constexpr size_t kBufferSize = 1 << 16;
// Links followed before a chain counts as a loop, as the system counts.
constexpr int kMostLinks = 40;

// The folder part of path, with its last "/"; empty for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether folder lies on the proc file system, whose links (such as
// /proc/self/fd/1, behind /dev/stdout) name open descriptors, not paths
// that could be replaced.
bool OnProcFileSystem(const std::string& folder) {
  struct statfs info;
  return ::statfs(folder.empty() ? "." : folder.c_str(), &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

// What a report path finally names.
struct FinalName {
  std::string path;       // the end of the chain of symbolic links
  bool names_descriptor;  // a link of the chain names an open descriptor
};

// Follows the chain of symbolic links from path to its end: a path that is
// no link (or cannot be read as one) is the end, even when it does not
// exist. A link's relative target lies in the link's folder. Throws
// InOutError for a chain that does not end.
FinalName FollowLinks(const std::string& path) {
  std::string current = path;
  for (int followed = 0; followed < kMostLinks; ++followed) {
    char target[PATH_MAX];
    const ssize_t size = ::readlink(current.c_str(), target, sizeof target);
    if (size < 0) return {current, false};
    if (OnProcFileSystem(FolderOf(current))) return {current, true};
    if (static_cast<size_t>(size) == sizeof target) throw InOutError::FromErrno(ENAMETOOLONG);
    const std::string_view text(target, static_cast<size_t>(size));
    current = text.starts_with('/') ? std::string(text) : FolderOf(current) + std::string(text);
  }
  throw InOutError::FromErrno(ELOOP);
}

// The descriptor of this process that path names as N in a folder of its
// descriptors (/proc/self/fd, /dev/fd, a thread's), or -1 for any other
// path.
int OwnDescriptorNamed(const std::string& path) {
  const std::string folder = FolderOf(path);
  char resolved[PATH_MAX];
  if (folder.empty() || ::realpath(folder.c_str(), resolved) == nullptr) return -1;
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
  const std::string_view real(resolved);
  if (real != own + "fd" && !(real.starts_with(own + "task/") && real.ends_with("/fd"))) return -1;
  const std::string number = path.substr(folder.size());
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(number);
}

// Connects to the socket at path for writing. Returns the descriptor, or
// -1 with errno set.
int ConnectSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

}  // namespace

ReportFile::ReportFile(WriteFunction write) : write_(write != nullptr ? write : ::write) {}

ReportFile::~ReportFile() { Abandon(); }

void ReportFile::Abandon() {
  if (fd_ >= 0 && owns_fd_) {
    ::close(fd_);
    if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  }
  fd_ = -1;
  owns_fd_ = false;
  buffer_.clear();
}

void ReportFile::Fail(int err) {
  Abandon();
  throw InOutError::FromErrno(err);
}

void ReportFile::Open(const std::string& path) {
  Abandon();
  const FinalName final_name = FollowLinks(path);
  struct stat info;
  const bool exists = ::stat(final_name.path.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) throw InOutError::FromErrno(EISDIR);
  if (!final_name.names_descriptor && (!exists || S_ISREG(info.st_mode))) {
    OpenReplacing(final_name.path, exists ? &info : nullptr);
    return;
  }
  // A device, a FIFO, a socket or a descriptor is no file to replace. A
  // descriptor of this process (standard output, say) is written through,
  // from where it stands and appending where it appends, as whoever opened
  // it meant: opening its file again would start at its beginning and cut
  // it short.
  const int own = final_name.names_descriptor ? OwnDescriptorNamed(final_name.path) : -1;
  const int fd = own >= 0                                ? ::fcntl(own, F_DUPFD_CLOEXEC, 0)
                 : exists && S_ISSOCK(info.st_mode) ? ConnectSocket(final_name.path)
                                                     : ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw InOutError::FromErrno(errno);
  fd_ = fd;
  owns_fd_ = true;
  path_.clear();
  temp_path_.clear();
  buffer_.reserve(kBufferSize);
}

void ReportFile::OpenReplacing(const std::string& path, const struct stat* existing) {
  std::vector<char> name(path.begin(), path.end());
  for (char c : std::string_view(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw InOutError::FromErrno(errno);
  if (existing != nullptr) {
    // The owner first: changing it may clear the set-id bits set after it.
    // Where the process may not give the file away, it keeps its group.
    if (::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
      [[maybe_unused]] const int kept = ::fchown(fd, static_cast<uid_t>(-1), existing->st_gid);
    }
    ::fchmod(fd, existing->st_mode & 07777);
  } else {
    // mkstemp makes the file private; a new report gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }

  fd_ = fd;
  owns_fd_ = true;
  path_ = path;
  temp_path_ = name.data();
  buffer_.reserve(kBufferSize);
}

void ReportFile::OpenDescriptor(int fd) {
  Abandon();
  fd_ = fd;
  owns_fd_ = false;
  buffer_.reserve(kBufferSize);
}

void ReportFile::WriteLine(std::initializer_list<std::string_view> pieces) {
  if (fd_ < 0) throw InOutError(kFileNotOpen);
  for (std::string_view piece : pieces) buffer_.append(piece);
  buffer_.append("\r\n");
  if (buffer_.size() >= kBufferSize) Flush();
}

void ReportFile::Flush() {
  if (mark_pending_) {
    WriteAll("\xEF\xBB\xBF");
    mark_pending_ = false;
  }
  if (encoding_ == ReportEncoding::kUtf8) {
    WriteAll(Cp1250ToUtf8(buffer_));
  } else {
    WriteAll(buffer_);
  }
  buffer_.clear();
}

void ReportFile::WriteAll(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write_(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    done += static_cast<size_t>(written);
  }
}

void ReportFile::Close() {
  if (fd_ < 0) throw InOutError(kFileNotOpen);
  Flush();
  if (!owns_fd_) {
    fd_ = -1;
    return;
  }
  const bool replacing = !temp_path_.empty();
  // The data reaches the disk before the name does, so that a crash leaves
  // the earlier report or the new one, never a part of it.
  if (replacing && ::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  owns_fd_ = false;
  if (::close(fd) != 0 || (replacing && ::rename(temp_path_.c_str(), path_.c_str()) != 0)) {
    const int err = errno;
    if (replacing) ::unlink(temp_path_.c_str());
    throw InOutError::FromErrno(err);
  }
}

}  // namespace zestawnica
