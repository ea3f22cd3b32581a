#include "report/report_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/random.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "text/cp1250.h"
#include "report/unfinished_report.h"
#include "text/error.h"

namespace zestawnica {

namespace {

constexpr size_t kBufferSize = 1 << 16;
// Links followed before a chain counts as a loop, as the system counts.
constexpr int kMostLinks = 40;
// The longest name a folder entry may have.
constexpr size_t kLongestName = NAME_MAX;
// What the temporary file's name adds to the report's.
constexpr std::string_view kTempSuffix = ".XXXXXX";

// The folder part of path, with its last "/"; empty for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether folder lies on the proc file system, whose links (such as
// /proc/self/fd/1, behind /dev/stdout) name open descriptors, not paths.
bool OnProcFileSystem(const std::string& folder) {
  struct statfs info;
  return ::statfs(folder.empty() ? "." : folder.c_str(), &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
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

// The descriptor of this process that path names, itself or through the
// links that lead from it (/dev/stdout to /proc/self/fd/1), or -1. The
// chain is only read here, to recognise such a name: nothing is written
// where it leads.
int OwnDescriptorBehind(const std::string& path) {
  std::string current = path;
  for (int followed = 0; followed < kMostLinks; ++followed) {
    const int own = OwnDescriptorNamed(current);
    if (own >= 0) return own;
    char target[PATH_MAX];
    const ssize_t size = ::readlink(current.c_str(), target, sizeof target);
    if (size < 0 || static_cast<size_t>(size) == sizeof target || OnProcFileSystem(FolderOf(current))) return -1;
    const std::string_view text(target, static_cast<size_t>(size));
    current = text.starts_with('/') ? std::string(text) : FolderOf(current) + std::string(text);
  }
  return -1;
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

// The name under which the system reaches what descriptor fd has open.
std::string ProcName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The error for a report that would land on a block device: written raw,
// it would destroy the file system on it.
InOutError BlockDeviceRefused() {
  return InOutError::Refused("to jest urządzenie blokowe (dysk); raportu nie zapisuję wprost na dysk");
}

// The path that the system reached for descriptor fd, as the system tells
// it; path itself where it cannot tell.
std::string ReachedPath(int fd, const std::string& path) {
  char reached[PATH_MAX];
  const ssize_t size = ::readlink(ProcName(fd).c_str(), reached, sizeof reached);
  if (size <= 0 || static_cast<size_t>(size) == sizeof reached || reached[0] != '/') return path;
  return std::string(reached, static_cast<size_t>(size));
}

// A temporary name beside name, cut where name is too long to take the
// suffix within the longest name a folder allows.
std::string TempNameFor(const std::string& name) {
  std::string temp = name.substr(0, kLongestName - kTempSuffix.size());
  uint64_t random = 0;
  if (::getrandom(&random, sizeof random, 0) != sizeof random) {
    random = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u ^ static_cast<uint64_t>(::time(nullptr));
  }
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  temp += '.';
  for (size_t i = 1; i < kTempSuffix.size(); ++i, random /= kLetters.size()) temp += kLetters[random % kLetters.size()];
  return temp;
}

}  // namespace

ReportFile::ReportFile(WriteFunction write) : write_(write != nullptr ? write : ::write) {}

ReportFile::~ReportFile() { Abandon(); }

void ReportFile::Abandon() {
  if (fd_ >= 0 && owns_fd_) ::close(fd_);
  if (folder_fd_ >= 0) {
    WithdrawUnfinishedReport();
    if (fd_ >= 0) ::unlinkat(folder_fd_, temp_name_.c_str(), 0);
    RemoveCreated();
    ::close(folder_fd_);
  }
  fd_ = -1;
  owns_fd_ = false;
  folder_fd_ = -1;
  created_ = false;
  buffer_.clear();
}

void ReportFile::RemoveCreated() {
  struct stat info;
  if (created_ && ::fstatat(folder_fd_, name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      info.st_dev == device_ && info.st_ino == inode_ && info.st_size == 0) {
    ::unlinkat(folder_fd_, name_.c_str(), 0);
  }
}

void ReportFile::Fail(int err) {
  Abandon();
  throw InOutError::FromErrno(err);
}

void ReportFile::Open(const std::string& path) {
  Abandon();
  // A descriptor of this process (standard output, say) is written
  // through, from where it stands and appending where it appends, as
  // whoever opened it meant: opening its file again would start at its
  // beginning and cut it short.
  const int own = OwnDescriptorBehind(path);
  if (own >= 0) {
    const int fd = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) throw InOutError::FromErrno(errno);
    StartInPlace(fd);
    return;
  }
  // What the name leads to, as the system follows it for any program:
  // its protection against links planted in shared folders applies.
  const int found = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (found < 0) {
    if (errno != ENOENT) throw InOutError::FromErrno(errno);
    OpenReplacing(path, false);
    return;
  }
  struct stat info;
  const int err = ::fstat(found, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  if (err != 0 || S_ISBLK(info.st_mode) || S_ISREG(info.st_mode)) {
    ::close(found);
    if (err != 0) throw InOutError::FromErrno(err);
    if (S_ISBLK(info.st_mode)) throw BlockDeviceRefused();
    OpenReplacing(path, true);
    return;
  }
  // A character device or a FIFO is opened again through the descriptor
  // found, so that it is the very file checked above (for a FIFO, this
  // waits for a reader); a socket is connected to.
  const int fd = S_ISSOCK(info.st_mode) ? ConnectSocket(path)
                                         : ::open(ProcName(found).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  const int open_err = errno;
  ::close(found);
  if (fd < 0) throw InOutError::FromErrno(open_err);
  StartInPlace(fd);
}

void ReportFile::StartInPlace(int fd) {
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISBLK(info.st_mode)) {
    ::close(fd);
    throw BlockDeviceRefused();
  }
  fd_ = fd;
  owns_fd_ = true;
  buffer_.reserve(kBufferSize);
}

void ReportFile::OpenReplacing(const std::string& path, bool existed) {
  const EndingSignalsHeld held;
  // The open any program would make to write the report: the system
  // follows links only where it lets anyone follow them, refuses another
  // user's file in a shared sticky folder, and checks the permissions.
  // Nothing is cut short: the report replaces the file only once complete.
  const int target = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (target < 0) throw InOutError::FromErrno(errno);
  struct stat info;
  if (::fstat(target, &info) != 0 || !S_ISREG(info.st_mode)) {
    // Something else took the name's place since it was looked at.
    ::close(target);
    throw InOutError::FromErrno(EAGAIN);
  }
  device_ = info.st_dev;
  inode_ = info.st_ino;
  created_ = !existed;

  // The folder and name the system reached, held open, so that the
  // temporary file and the rename land beside the very file opened.
  const std::string reached = ReachedPath(target, path);
  ::close(target);
  const std::string folder = FolderOf(reached);
  name_ = reached.substr(folder.size());
  folder_fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd_ < 0) {
    const int err = errno;
    created_ = false;
    throw InOutError::FromErrno(err);
  }
  struct stat named;
  if (::fstatat(folder_fd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != device_ ||
      named.st_ino != inode_) {
    created_ = false;
    Fail(EAGAIN);
  }

  // Another user's mode is never taken over, nor set-id bits from anyone.
  const bool carry_mode = existed && info.st_uid == ::geteuid();
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    temp_name_ = TempNameFor(name_);
    fd = ::openat(folder_fd_, temp_name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                  carry_mode ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) Fail(errno);
  fd_ = fd;
  owns_fd_ = true;
  PublishUnfinishedReport(folder_fd_, temp_name_, created_ ? name_ : std::string(), device_, inode_);
  if (carry_mode && ::fchmod(fd, info.st_mode & 0777) != 0) Fail(errno);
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

void ReportFile::WriteBytes(std::string_view bytes) {
  if (fd_ < 0) throw InOutError(kFileNotOpen);
  Flush();
  WriteAll(bytes);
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
  // The data reaches the disk before the name does, so that a crash leaves
  // the earlier report or the new one, never a part of it.
  if (folder_fd_ >= 0 && ::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  owns_fd_ = false;
  if (::close(fd) != 0) {
    const int err = errno;
    if (folder_fd_ >= 0) ::unlinkat(folder_fd_, temp_name_.c_str(), 0);
    Abandon();
    throw InOutError::FromErrno(err);
  }
  if (folder_fd_ >= 0) {
    const EndingSignalsHeld held;
    if (::renameat(folder_fd_, temp_name_.c_str(), folder_fd_, name_.c_str()) != 0) {
      const int err = errno;
      ::unlinkat(folder_fd_, temp_name_.c_str(), 0);
      Abandon();
      throw InOutError::FromErrno(err);
    }
    created_ = false;
    WithdrawUnfinishedReport();
    ::close(folder_fd_);
    folder_fd_ = -1;
  }
}

}  // namespace zestawnica
