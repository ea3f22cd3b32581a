#include "platform/output_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "text/error.h"

namespace zestawnica {

namespace {

// Links followed before a chain counts as a loop, as the system counts.
constexpr int kMostLinks = 40;
// The longest name a folder entry may have.
constexpr size_t kLongestName = NAME_MAX;
static_assert(kLongestName <= kLongestLeftoverName);
// What the temporary file's name adds to the report's.
constexpr std::string_view kTempSuffix = ".XXXXXX";

int DescriptorOf(FileHandle file) { return static_cast<int>(file); }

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

// Whether a and b describe the same file.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

FileIdentity IdentityOf(const struct stat& info) {
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

// The error for a report name that led somewhere else the moment it was
// opened: another program is changing what stands there.
InOutError NameChangedRefused() {
  return InOutError::Refused("plik wyniku zmienił się w trakcie otwierania; spróbuj ponownie");
}

// The name under which the system reaches what descriptor fd has open.
std::string ProcName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The path that the system reached for descriptor fd, as the system tells
// it; path itself where it cannot tell.
std::string ReachedPath(int fd, const std::string& path) {
  char reached[PATH_MAX];
  const ssize_t size = ::readlink(ProcName(fd).c_str(), reached, sizeof reached);
  if (size <= 0 || static_cast<size_t>(size) == sizeof reached || reached[0] != '/') return path;
  return std::string(reached, static_cast<size_t>(size));
}

// Whether info, found at path, is another user's in a folder that others
// may write into and that is sticky, such as /tmp: the files that the
// system keeps this process from writing there unless it owns them.
bool OthersInSharedFolder(const std::string& path, const struct stat& info) {
  struct stat folder;
  const std::string folder_name = FolderOf(path);
  if (::stat(folder_name.empty() ? "." : folder_name.c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWOTH | S_IWGRP)) != 0;
  return shared && info.st_uid != ::geteuid() && info.st_uid != folder.st_uid;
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

// Removes name in the folder open at folder_fd (AT_FDCWD: the working
// folder) when it is still the empty file of identity, which a report
// created for itself. Safe in a signal handler.
void RemoveIfStillEmpty(int folder_fd, const char* name, const FileIdentity& identity) {
  struct stat info;
  if (::fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && IdentityOf(info) == identity &&
      info.st_size == 0) {
    ::unlinkat(folder_fd, name, 0);
  }
}

// Copies name into to, cut to the longest name kept.
void CopyName(char (&to)[kLongestLeftoverName + 1], std::string_view name) {
  const size_t length = name.size() < kLongestLeftoverName ? name.size() : kLongestLeftoverName;
  std::memcpy(to, name.data(), length);
  to[length] = '\0';
}

}  // namespace

int WriteToFile(FileHandle file, const char* data, size_t size, size_t* written) {
  for (;;) {
    const ssize_t done = ::write(DescriptorOf(file), data, size);
    if (done >= 0) {
      *written = static_cast<size_t>(done);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

void RemoveLeftovers(const Leftovers& leftovers) {
  const int folder_fd = DescriptorOf(leftovers.folder);
  if (leftovers.temporary_name[0] != '\0') ::unlinkat(folder_fd, leftovers.temporary_name, 0);
  if (leftovers.created_name[0] != '\0') RemoveIfStillEmpty(folder_fd, leftovers.created_name, leftovers.identity);
}

bool OutputFile::Reach(const std::string& path) {
  Discard();
  // What the name leads to, as the system follows it for any program: its
  // protection against links planted in shared folders applies, also to a
  // link that leads to one of this process's descriptors.
  const int found = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (found < 0) {
    if (errno != ENOENT) throw InOutError::FromErrno(errno);
    path_ = path;
    existed_ = false;
    return true;
  }
  struct stat info;
  if (::fstat(found, &info) != 0) {
    const int err = errno;
    ::close(found);
    throw InOutError::FromErrno(err);
  }
  // A descriptor of this process (standard output, say) is written
  // through, from where it stands and appending where it appends, as
  // whoever opened it meant: opening its file again would start at its
  // beginning and cut it short.
  const int own = OwnDescriptorBehind(path);
  struct stat own_info;
  if (own >= 0 && ::fstat(own, &own_info) == 0 && SameFile(own_info, info)) {
    ::close(found);
    const int fd = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) throw InOutError::FromErrno(errno);
    StartInPlace(fd, true);
    return false;
  }
  if (S_ISDIR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISREG(info.st_mode)) {
    ::close(found);
    if (S_ISDIR(info.st_mode)) throw InOutError::FromErrno(EISDIR);
    if (S_ISBLK(info.st_mode)) throw InOutError::Refused(kBlockDeviceRefusal);
    path_ = path;
    existed_ = true;
    return true;
  }
  int fd;
  if (S_ISFIFO(info.st_mode)) {
    // Opened as any program would open it to write, so that the system's
    // protection of FIFOs in shared folders applies (it looks at opens
    // that may create); this waits for a reader.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat opened;
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !SameFile(opened, info))) {
      ::close(fd);
      ::close(found);
      throw NameChangedRefused();
    }
  } else if (S_ISSOCK(info.st_mode)) {
    // No open reaches a socket: the rule the system keeps for FIFOs holds
    // for it here.
    fd = OthersInSharedFolder(ReachedPath(found, path), info) ? (errno = EACCES, -1) : ConnectSocket(path);
  } else {
    // A character device, opened again through the descriptor found, so
    // that it is the very file looked at above.
    fd = ::open(ProcName(found).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }
  const int err = errno;
  ::close(found);
  if (fd < 0) throw InOutError::FromErrno(err);
  StartInPlace(fd, true);
  return false;
}

void OutputFile::StartInPlace(FileHandle file, bool owned) {
  const int fd = DescriptorOf(file);
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int err = errno;
    if (owned) ::close(fd);
    throw InOutError::FromErrno(err);
  }
  if (S_ISBLK(info.st_mode)) {
    if (owned) ::close(fd);
    throw InOutError::Refused(kBlockDeviceRefusal);
  }
  file_ = file;
  owned_ = owned;
  identity_ = IdentityOf(info);
  to_terminal_ = ::isatty(fd) != 0;
}

void OutputFile::OpenDescriptor(int descriptor) {
  Discard();
  StartInPlace(descriptor, false);
}

void OutputFile::OpenReplacing() {
  const std::string path = path_;
  // The open any program would make to write the report: the system
  // follows links only where it lets anyone follow them, refuses another
  // user's file in a shared sticky folder, and checks the permissions.
  // Nothing is cut short: the report replaces the file only once complete.
  // A name that was free is taken exclusively, so that the file a failed
  // run removes again is only ever one this run created.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  int target = existed_ ? -1 : ::open(path.c_str(), kFlags | O_EXCL, 0666);
  bool created = target >= 0;
  if (target < 0 && !existed_ && errno != EEXIST) throw InOutError::FromErrno(errno);
  // A file there after all, or a link to a missing file, which the system
  // then creates at the link's target as it would for any program: that
  // file, found empty, is this run's to remove again.
  if (target < 0) {
    target = ::open(path.c_str(), kFlags, 0666);
    created = !existed_;
  }
  if (target < 0) throw InOutError::FromErrno(errno);
  struct stat info;
  if (::fstat(target, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(target);
    throw NameChangedRefused();
  }
  created = created && info.st_size == 0;
  identity_ = IdentityOf(info);

  // The folder and name the system reached, held open, so that the
  // temporary file and the rename land beside the very file opened.
  const std::string reached = ReachedPath(target, path);
  ::close(target);
  const std::string folder = FolderOf(reached);
  name_ = reached.substr(folder.size());
  const int folder_fd = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) {
    const int err = errno;
    if (created) RemoveIfStillEmpty(AT_FDCWD, reached.c_str(), identity_);
    identity_ = {};
    throw InOutError::FromErrno(err);
  }
  folder_ = folder_fd;
  replaces_ = true;
  struct stat named;
  if (::fstatat(folder_fd, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, info)) {
    // The name is no longer the file opened: nothing there is this run's.
    Discard();
    throw NameChangedRefused();
  }
  created_ = created;

  // Another user's mode is never taken over, nor set-id bits from anyone.
  const bool carry_mode = existed_ && info.st_uid == ::geteuid();
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    std::string temp_name = TempNameFor(name_);
    fd = ::openat(folder_fd, temp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                  carry_mode ? 0600 : 0666);
    if (fd >= 0) temporary_name_ = std::move(temp_name);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd >= 0) {
    file_ = fd;
    owned_ = true;
  }
  if (fd < 0 || (carry_mode && ::fchmod(fd, info.st_mode & 0777) != 0)) {
    const int err = errno;
    Discard();
    throw InOutError::FromErrno(err);
  }
  leftovers_.folder = folder_fd;
  CopyName(leftovers_.temporary_name, temporary_name_);
  CopyName(leftovers_.created_name, created_ ? name_ : std::string());
  leftovers_.identity = identity_;
}

int OutputFile::Finish() {
  // The data reaches the disk before the name does, so that a crash leaves
  // the earlier report or the new one, never a part of it.
  if (replaces() && ::fsync(DescriptorOf(file_)) != 0) return errno;
  const FileHandle file = file_;
  const bool owned = owned_;
  file_ = kNoFile;
  owned_ = false;
  if (owned && ::close(DescriptorOf(file)) != 0) return errno;
  return 0;
}

int OutputFile::Replace() {
  const int folder_fd = DescriptorOf(folder_);
  if (::renameat(folder_fd, temporary_name_.c_str(), folder_fd, name_.c_str()) != 0) return errno;
  temporary_name_.clear();
  created_ = false;
  return 0;
}

void OutputFile::RemoveUnfinished() {
  if (!replaces_) return;
  const int folder_fd = DescriptorOf(folder_);
  if (!temporary_name_.empty()) ::unlinkat(folder_fd, temporary_name_.c_str(), 0);
  if (created_) RemoveIfStillEmpty(folder_fd, name_.c_str(), identity_);
  temporary_name_.clear();
  created_ = false;
}

void OutputFile::Discard() {
  if (file_ != kNoFile && owned_) ::close(DescriptorOf(file_));
  RemoveUnfinished();
  if (folder_ != kNoFile) ::close(DescriptorOf(folder_));
  Forget();
}

}  // namespace zestawnica
