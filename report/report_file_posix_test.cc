#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "report/report_file.h"
#include "text/error.h"
#include "test_support.h"

namespace zestawnica {
namespace {

namespace fs = std::filesystem;

int DiskFull(FileHandle, const char*, size_t, size_t*) { return ENOSPC; }

// The mode a new file gets here.
mode_t UsualMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A report through a link to a missing file creates the file at the
// link's target; a failed report removes it again, and the link stays.
TEST(ReportFileTest, AFailedReportThroughALinkToAMissingFileLeavesNothingAtItsTarget) {
  testing::TempDir dir;
  fs::create_symlink("target.txt", dir.File("link.txt"));
  ReportFile report(DiskFull);
  report.Open(dir.File("link.txt"));
  EXPECT_TRUE(fs::exists(dir.File("target.txt"))) << "created where the link leads";
  report.WriteLine({"x"});
  EXPECT_THROW(report.Close(), InOutError);
  EXPECT_EQ(testing::FileNamesIn(dir.path()), std::vector<std::string>{"link.txt"});
  EXPECT_TRUE(fs::is_symlink(dir.File("link.txt")));
}

// Two reports reach one file by the same name, another spelling of it, a
// hard link, a symbolic link, or a descriptor; a new name opened twice is
// one file too. Neither report, abandoned, leaves anything behind.
TEST(ReportFileTest, SameFileByAnyNameOrDescriptor) {
  testing::TempDir dir;
  testing::WriteWholeFile(dir.File("r.txt"), "earlier");
  testing::WriteWholeFile(dir.File("other.txt"), "other");
  fs::create_hard_link(dir.File("r.txt"), dir.File("hard.txt"));
  fs::create_symlink("r.txt", dir.File("sym.txt"));
  const std::vector<std::string> before = testing::FileNamesIn(dir.path());
  const std::string dot = dir.path().string() + "/./";
  const int descriptor = ::open(dir.File("r.txt").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(descriptor, 0);
  const struct {
    std::string first;
    std::string second;
    bool same;
  } cases[] = {
      {dir.File("r.txt"), dir.File("r.txt"), true},
      {dir.File("r.txt"), dot + "r.txt", true},
      {dir.File("r.txt"), dir.File("hard.txt"), true},
      {dir.File("sym.txt"), dir.File("r.txt"), true},
      {dir.File("new.txt"), dot + "new.txt", true},
      {"/proc/self/fd/" + std::to_string(descriptor), dir.File("r.txt"), true},
      {dir.File("r.txt"), dir.File("other.txt"), false},
      {dir.File("new.txt"), dir.File("other.txt"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + " and " + c.second);
    {
      ReportFile first;
      ReportFile second;
      first.Open(c.first);
      second.Open(c.second);
      EXPECT_EQ(first.SameFileAs(second), c.same);
      EXPECT_EQ(second.SameFileAs(first), c.same);
    }
    EXPECT_EQ(testing::FileNamesIn(dir.path()), before);
  }
  ReportFile by_descriptor;
  by_descriptor.OpenDescriptor(descriptor);
  ReportFile by_name;
  by_name.Open(dir.File("hard.txt"));
  EXPECT_TRUE(by_descriptor.SameFileAs(by_name));
  ::close(descriptor);
}

// On a terminal the report's text shows as messages show it, line ends
// kept, in either encoding; a pipe gets the bytes as they are.
TEST(ReportFileTest, ATerminalGetsTheTextMadeSafe) {
  const std::string line = "Z\x1B]0;T\x07|\xB3\xB9ka";
  int terminal;
  int program_side;
  termios raw{};
  ::cfmakeraw(&raw);
  ASSERT_EQ(::openpty(&terminal, &program_side, nullptr, &raw, nullptr), 0);
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const struct {
    int write_end;
    int read_end;
    ReportEncoding encoding;
    std::string received;
  } cases[] = {
      {program_side, terminal, ReportEncoding::kUtf8, "Z\\e]0;T\\007|łąka\r\nnext\r\n"},
      {program_side, terminal, ReportEncoding::kCp1250, "Z\\e]0;T\\007|\xB3\xB9ka\r\nnext\r\n"},
      {pipe_ends[1], pipe_ends[0], ReportEncoding::kUtf8, "Z\x1B]0;T\x07|łąka\r\nnext\r\n"},
      {pipe_ends[1], pipe_ends[0], ReportEncoding::kCp1250, "Z\x1B]0;T\x07|\xB3\xB9ka\r\nnext\r\n"},
  };
  for (const auto& c : cases) {
    ReportFile report;
    report.set_encoding(c.encoding);
    report.OpenDescriptor(c.write_end);
    report.WriteLine({line});
    report.WriteLine({"next"});
    report.Close();
    std::string received(c.received.size() + 8, '\0');
    const ssize_t got = ::read(c.read_end, received.data(), received.size());
    received.resize(got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_EQ(received, c.received);
  }
  for (const int fd : {terminal, program_side, pipe_ends[0], pipe_ends[1]}) ::close(fd);
}

// Standard output that is a disk is refused as a disk's name is: nothing
// is written there. A disk's device number that no driver serves stands
// for it, looked at only.
TEST(ReportFileTest, ADescriptorOfADiskIsRefused) {
  testing::TempDir dir;
  if (::mknod(dir.File("disk").c_str(), S_IFBLK | 0600, ::makedev(7, 250)) != 0) {
    GTEST_SKIP() << "cannot make a device here";
  }
  const int disk = ::open(dir.File("disk").c_str(), O_PATH | O_CLOEXEC);
  ASSERT_GE(disk, 0);
  ReportFile report;
  try {
    report.OpenDescriptor(disk);
    FAIL();
  } catch (const InOutError& error) {
    EXPECT_EQ(error.reason(), "to jest urządzenie blokowe (dysk); raportu nie zapisuję wprost na dysk");
  }
  EXPECT_FALSE(report.is_open());
  EXPECT_EQ(::fcntl(disk, F_GETFD), FD_CLOEXEC) << "the descriptor, not the report's, stays open";
  ::close(disk);
}

TEST(ReportFileTest, PathsThatCannotBeCreated) {
  testing::TempDir dir;
  testing::WriteWholeFile(dir.File("file"), "");
  fs::create_directory(dir.File("folder"));
  const std::pair<std::string, std::string> cases[] = {
      {dir.File("missing/r.txt"), "File not found"},
      {dir.File("file/r.txt"), "Invalid filename"},
      {dir.File("folder"), "File access denied"},
  };
  for (const auto& [path, message] : cases) {
    ReportFile report;
    try {
      report.Open(path);
      ADD_FAILURE() << path;
    } catch (const InOutError& error) {
      EXPECT_EQ(std::string(error.what()), message) << path;
    }
  }
  EXPECT_EQ(testing::FileNamesIn(dir.path()), (std::vector<std::string>{"file", "folder"}));
}

// What folder holds, each item as a line: "name=content" for a regular
// file, "name -> target" for a link, "name/" for a folder and
// "name (special)" for anything else; names from folder, in order.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> items;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    const std::string name = item.path().lexically_relative(folder).string();
    if (item.is_symlink()) {
      items.push_back(name + " -> " + fs::read_symlink(item.path()).string());
    } else if (item.is_directory()) {
      items.push_back(name + "/");
    } else if (item.is_regular_file()) {
      items.push_back(name + "=" + testing::ReadWholeFile(item.path()));
    } else {
      items.push_back(name + " (special)");
    }
  }
  std::sort(items.begin(), items.end());
  return items;
}

// Writes a one-line report "new" at path; returns the error's message, or
// "" when the report was written.
std::string WriteNewReport(const std::string& path) {
  ReportFile report;
  try {
    report.Open(path);
    report.WriteLine({"new"});
    report.Close();
    return "";
  } catch (const InOutError& error) {
    return error.what();
  }
}

// A name as long as a folder allows leaves the temporary file no room for
// its suffix: the temporary name is cut short instead.
TEST(ReportFileTest, NamesUpToTheSystemsLimit) {
  testing::TempDir dir;
  for (const size_t length : {248, 249, 255}) {
    const std::string name(length, 'r');
    EXPECT_EQ(WriteNewReport(dir.File(name)), "") << length;
    EXPECT_EQ(testing::ReadWholeFile(dir.File(name)), "new\r\n");
    fs::remove(dir.File(name));
  }
  EXPECT_TRUE(testing::FileNamesIn(dir.path()).empty());
}

// Each kind of path that names a file: what the folder holds after the
// report was written there (or was refused, having changed nothing).
TEST(ReportFileTest, PathsThatNameFilesLinksAndFolders) {
  struct Case {
    const char* what;
    std::function<void(const testing::TempDir&)> make;
    const char* path;
    std::string error;
    std::vector<std::string> left;
  };
  auto link = [](const testing::TempDir& dir, const char* name, const char* target) {
    fs::create_symlink(target, dir.File(name));
  };
  const Case cases[] = {
      {"regular file", [](auto& dir) { testing::WriteWholeFile(dir.File("report"), "earlier"); }, "report", "",
       {"report=new\r\n"}},
      {"new name", [](auto&) {}, "report", "", {"report=new\r\n"}},
      {"link",
       [&](auto& dir) {
         testing::WriteWholeFile(dir.File("target"), "earlier");
         link(dir, "link", "target");
       },
       "link", "", {"link -> target", "target=new\r\n"}},
      {"link to a missing file", [&](auto& dir) { link(dir, "link", "target"); }, "link", "",
       {"link -> target", "target=new\r\n"}},
      // The inner link's relative target lies in the inner link's folder.
      {"link to a link",
       [&](auto& dir) {
         fs::create_directory(dir.File("sub"));
         testing::WriteWholeFile(dir.File("sub/target"), "earlier");
         link(dir, "sub/inner", "target");
         link(dir, "link", "sub/inner");
       },
       "link", "", {"link -> sub/inner", "sub/", "sub/inner -> target", "sub/target=new\r\n"}},
      {"folder", [](auto& dir) { fs::create_directory(dir.File("report")); }, "report", "File access denied",
       {"report/"}},
      {"link to a folder",
       [&](auto& dir) {
         fs::create_directory(dir.File("sub"));
         link(dir, "link", "sub");
       },
       "link", "File access denied", {"link -> sub", "sub/"}},
      {"link in a loop",
       [&](auto& dir) {
         link(dir, "a", "b");
         link(dir, "b", "a");
       },
       "a", "I/O error 40", {"a -> b", "b -> a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    c.make(dir);
    EXPECT_EQ(WriteNewReport(dir.File(c.path)), c.error);
    EXPECT_EQ(Listing(dir.path()), c.left);
  }
}

// The mode of the file at path, or 0 when there is none.
mode_t ModeOf(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Sets the system's protection of links, files and FIFOs in shared
// folders as Debian sets it, for as long as it lives (a machine may run
// with it off).
class SharedFolderProtection {
 public:
  SharedFolderProtection() {
    for (const auto& [setting, value] : kDebian) {
      const std::string path = std::string("/proc/sys/fs/") + setting;
      saved_.emplace_back(path, testing::ReadWholeFile(path));
      std::ofstream(path) << value << "\n";
    }
  }
  ~SharedFolderProtection() {
    for (const auto& [path, was] : saved_) std::ofstream(path) << was;
  }
  bool on() const {
    for (const auto& [setting, value] : kDebian) {
      if (testing::ReadWholeFile(std::string("/proc/sys/fs/") + setting) != std::string(value) + "\n") return false;
    }
    return true;
  }

 private:
  static constexpr std::pair<const char*, const char*> kDebian[] = {
      {"protected_symlinks", "1"}, {"protected_regular", "2"}, {"protected_fifos", "1"}};
  std::vector<std::pair<std::string, std::string>> saved_;
};

// A socket listening at path; its descriptor.
int Listen(const std::string& path) {
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
  const bool listening = ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                         ::listen(listener, 1) == 0;
  EXPECT_TRUE(listening) << path;
  return listener;
}

// Reports named as an attacker would plant them, another user's, for this
// user to write: where the bytes went, and what was left. Only root can
// plant another user's files here, so the table runs as root.
TEST(ReportFileTest, PlantedPathsGoNowhereTheSystemForbids) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting another user's files needs root";
  constexpr uid_t kAttacker = 4321;
  SharedFolderProtection protection;
  if (!protection.on()) GTEST_SKIP() << "the protection of shared folders cannot be set here";
  struct Case {
    const char* what;
    // Plants the report's name in dir/shared, a folder of mode 1777 (or
    // 0777, as the case says); dir/victim is this user's own file.
    std::function<void(const testing::TempDir&)> plant;
    mode_t shared_mode;
    std::string error;
    std::vector<std::string> left;
    mode_t report_mode;  // of dir/shared/report afterwards, when a file
  };
  const auto as_attacker = [](const std::string& path) { ASSERT_EQ(::lchown(path.c_str(), kAttacker, kAttacker), 0); };
  std::vector<int> readers;
  std::vector<int> listeners;
  const Case cases[] = {
      {"another user's link to this user's file, in a sticky shared folder",
       [&](auto& dir) {
         fs::create_symlink(dir.File("victim"), dir.File("shared/report"));
         as_attacker(dir.File("shared/report"));
       },
       01777, "File access denied",
       {"shared/", "shared/report -> " + std::string("VICTIM"), "victim=mine"}, 0},
      {"another user's file in a sticky shared folder",
       [&](auto& dir) {
         testing::WriteWholeFile(dir.File("shared/report"), "planted");
         ::chmod(dir.File("shared/report").c_str(), 0666);
         as_attacker(dir.File("shared/report"));
       },
       01777, "File access denied", {"shared/", "shared/report=planted", "victim=mine"}, 0666},
      {"a link to a block device",
       [&](auto& dir) {
         // A disk's device number that no driver serves: were it written,
         // the write would fail rather than reach a disk.
         ASSERT_EQ(::mknod(dir.File("disk").c_str(), S_IFBLK | 0600, ::makedev(7, 250)), 0);
         fs::create_symlink(dir.File("disk"), dir.File("shared/report"));
       },
       0777, "to jest urządzenie blokowe (dysk); raportu nie zapisuję wprost na dysk",
       {"disk (special)", "shared/", "shared/report -> " + std::string("DISK"), "victim=mine"}, 0},
      {"another user's set-user-ID file in a shared folder",
       [&](auto& dir) {
         testing::WriteWholeFile(dir.File("shared/report"), "planted");
         as_attacker(dir.File("shared/report"));
         ::chmod(dir.File("shared/report").c_str(), 06777);
       },
       0777, "", {"shared/", "shared/report=new\r\n", "victim=mine"}, UsualMode()},
      {"this user's own report with set-id bits",
       [&](auto& dir) {
         testing::WriteWholeFile(dir.File("shared/report"), "earlier");
         ::chmod(dir.File("shared/report").c_str(), 06750);
       },
       0777, "", {"shared/", "shared/report=new\r\n", "victim=mine"}, 0750},
      {"another user's FIFO in a sticky shared folder",
       [&](auto& dir) {
         ASSERT_EQ(::mkfifo(dir.File("shared/report").c_str(), 0666), 0);
         as_attacker(dir.File("shared/report"));
         // A reader waits, so that a report let through would not block.
         readers.push_back(::open(dir.File("shared/report").c_str(), O_RDONLY | O_NONBLOCK));
       },
       01777, "File access denied", {"shared/", "shared/report (special)", "victim=mine"}, 0},
      {"another user's socket in a sticky shared folder",
       [&](auto& dir) {
         listeners.push_back(Listen(dir.File("shared/report")));
         as_attacker(dir.File("shared/report"));
       },
       01777, "File access denied", {"shared/", "shared/report (special)", "victim=mine"}, 0},
      {"another user's link to this process's standard output, in a sticky shared folder",
       [&](auto& dir) {
         fs::create_symlink("/proc/self/fd/1", dir.File("shared/report"));
         as_attacker(dir.File("shared/report"));
       },
       01777, "File access denied", {"shared/", "shared/report -> /proc/self/fd/1", "victim=mine"}, 0},
      {"a hard link to this user's file",
       [&](auto& dir) { fs::create_hard_link(dir.File("victim"), dir.File("shared/report")); }, 0777, "",
       {"shared/", "shared/report=new\r\n", "victim=mine"}, UsualMode()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    testing::WriteWholeFile(dir.File("victim"), "mine");
    fs::create_directory(dir.File("shared"));
    ASSERT_EQ(::chmod(dir.File("shared").c_str(), c.shared_mode), 0);
    c.plant(dir);
    EXPECT_EQ(WriteNewReport(dir.File("shared/report")), c.error);
    std::vector<std::string> left = c.left;
    for (std::string& item : left) {
      if (const size_t at = item.find("VICTIM"); at != std::string::npos) item.replace(at, 6, dir.File("victim"));
      if (const size_t at = item.find("DISK"); at != std::string::npos) item.replace(at, 4, dir.File("disk"));
    }
    EXPECT_EQ(Listing(dir.path()), left);
    if (c.report_mode != 0) EXPECT_EQ(ModeOf(dir.File("shared/report")), c.report_mode);
  }
  for (const int fd : readers) ::close(fd);
  for (const int fd : listeners) ::close(fd);
}

// An earlier report of this user's keeps its permission bits; a new one
// gets the usual ones.
TEST(ReportFileTest, AnEarlierReportKeepsItsPermissions) {
  testing::TempDir dir;
  const std::string path = dir.File("report");
  testing::WriteWholeFile(path, "earlier");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(WriteNewReport(path), "");
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"report=new\r\n"});
  ASSERT_EQ(WriteNewReport(dir.File("new")), "");
  EXPECT_EQ(ModeOf(dir.File("new")), UsualMode());
}

// A folder the process may not write into. As root, which may write into
// any folder, that is a file system mounted read-only, where the system
// allows mounting one.
TEST(ReportFileTest, UnwritableFolderChangesNothing) {
  testing::TempDir dir;
  const std::string folder = dir.File("locked");
  fs::create_directory(folder);
  testing::WriteWholeFile(folder + "/report", "earlier");
  bool mounted = false;
  if (::geteuid() == 0) {
    mounted = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (!mounted || ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      if (mounted) ::umount(folder.c_str());
      GTEST_SKIP() << "cannot mount a read-only folder here";
    }
  } else {
    fs::permissions(folder, fs::perms(0555));
  }
  const std::string error = WriteNewReport(folder + "/report");
  const std::vector<std::string> left = Listing(dir.path());
  if (mounted) ::umount(folder.c_str());
  EXPECT_EQ(error, "File access denied");
  EXPECT_EQ(left, (std::vector<std::string>{"locked/", "locked/report=earlier"}));
}

// Everything read from fd up to its end.
std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
  ::close(fd);
  return bytes;
}

// A FIFO, a socket and a device are written in place and stay what they are.
TEST(ReportFileTest, FifoSocketAndDeviceAreWrittenInPlace) {
  testing::TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::future<std::string> from_fifo =
      std::async(std::launch::async, [&] { return ReadToEnd(::open(fifo.c_str(), O_RDONLY)); });
  EXPECT_EQ(WriteNewReport(fifo), "");
  EXPECT_EQ(from_fifo.get(), "new\r\n");

  const std::string socket_path = dir.File("socket");
  const int listener = Listen(socket_path);
  std::future<std::string> from_socket =
      std::async(std::launch::async, [&] { return ReadToEnd(::accept(listener, nullptr, nullptr)); });
  EXPECT_EQ(WriteNewReport(socket_path), "");
  EXPECT_EQ(from_socket.get(), "new\r\n");
  ::close(listener);

  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"fifo (special)", "socket (special)"}));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_socket(socket_path));

  // A device of its own, the null device's twin: were it replaced, no other
  // program would miss it. Where no device can be made, root tries the
  // null device itself.
  std::string device = dir.File("null");
  const int twin = ::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0
                       ? ::open(device.c_str(), O_WRONLY)
                       : -1;
  if (twin < 0) {
    if (::geteuid() != 0) GTEST_SKIP() << "cannot make a device here";
    device = "/dev/null";
  }
  if (twin >= 0) ::close(twin);
  EXPECT_EQ(WriteNewReport(device), "");
  EXPECT_TRUE(fs::is_character_file(device));
}

// A descriptor of this process named as a path (standard output as
// /dev/stdout) is written from where it stands, appending where it
// appends: what it already holds stays.
TEST(ReportFileTest, OwnDescriptorIsWrittenWhereItStands) {
  testing::TempDir dir;
  for (const int flags : {O_WRONLY | O_APPEND, O_WRONLY}) {
    SCOPED_TRACE(flags);
    testing::WriteWholeFile(dir.File("log"), "");
    const int fd = ::open(dir.File("log").c_str(), flags);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "earlier\n", 8), 8);
    for (const std::string& name : {"/proc/self/fd/" + std::to_string(fd), "/dev/fd/" + std::to_string(fd)}) {
      EXPECT_EQ(WriteNewReport(name), "") << name;
    }
    ::close(fd);
    EXPECT_EQ(testing::ReadWholeFile(dir.File("log")), "earlier\nnew\r\nnew\r\n");
  }
}

TEST(ReportFileTest, WritesToADescriptorAndLeavesItOpen) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ReportFile report;
  report.OpenDescriptor(pipe_ends[1]);
  report.WriteLine({"abc"});
  report.Close();
  char buffer[16] = {};
  EXPECT_EQ(::read(pipe_ends[0], buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "abc\r\n");
  EXPECT_EQ(::write(pipe_ends[1], "x", 1), 1) << "still open";
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace zestawnica
