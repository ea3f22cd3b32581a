#include "report/unfinished_report.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace zestawnica {

namespace {

// The longest name a folder entry may have.
constexpr size_t kLongestName = NAME_MAX;

// The signals that end a program by default and that a person, a session
// or a reader that went away sends while a report is written.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// What the handler reads: plain memory, as a signal handler may read
// nothing that needs a lock.
struct Unfinished {
  int folder_fd = -1;
  char temp_name[kLongestName + 1] = {};
  char created_name[kLongestName + 1] = {};
  dev_t device = 0;
  ino_t inode = 0;
};

// The states of an entry: the handler reads only a published one, and an
// entry is filled only while no handler reads it.
enum State : int { kFree, kFilling, kPublished };

Unfinished entries[kMostUnfinishedReports];
std::atomic<int> states[kMostUnfinishedReports];
// Where the search for a free entry starts: entries are taken in turn, so
// that one just withdrawn, which a handler on another thread may still be
// reading, is the last to be filled again.
std::atomic<unsigned> next_entry{0};

void CopyName(char (&to)[kLongestName + 1], std::string_view name) {
  const size_t length = name.size() < kLongestName ? name.size() : kLongestName;
  std::memcpy(to, name.data(), length);
  to[length] = '\0';
}

void OnEndingSignal(int signal) {
  const int saved_errno = errno;
  for (int i = 0; i < kMostUnfinishedReports; ++i) {
    if (states[i].load() != kPublished) continue;
    const Unfinished& report = entries[i];
    ::unlinkat(report.folder_fd, report.temp_name, 0);
    if (report.created_name[0] != '\0') {
      RemoveIfStillEmpty(report.folder_fd, report.created_name, report.device, report.inode);
    }
  }
  errno = saved_errno;
  // The handler was reset to the default on entry: the signal, raised
  // again, ends the program as it would have without the handler.
  ::raise(signal);
}

}  // namespace

void RemoveIfStillEmpty(int folder_fd, const char* name, dev_t device, ino_t inode) {
  struct stat info;
  if (::fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_dev == device &&
      info.st_ino == inode && info.st_size == 0) {
    ::unlinkat(folder_fd, name, 0);
  }
}

void RemoveUnfinishedReportOnSignals() {
  for (const int signal : kEndingSignals) {
    struct sigaction action = {};
    if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = OnEndingSignal;
    action.sa_flags = SA_RESETHAND;
    // Another ending signal waits until the files are removed.
    sigemptyset(&action.sa_mask);
    for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

int PublishUnfinishedReport(int folder_fd, std::string_view temp_name, std::string_view created_name,
                            dev_t device, ino_t inode) {
  const unsigned first = next_entry.fetch_add(1);
  for (unsigned step = 0; step < kMostUnfinishedReports; ++step) {
    const int i = static_cast<int>((first + step) % kMostUnfinishedReports);
    int expected = kFree;
    if (!states[i].compare_exchange_strong(expected, kFilling)) continue;
    Unfinished& entry = entries[i];
    entry.folder_fd = folder_fd;
    CopyName(entry.temp_name, temp_name);
    CopyName(entry.created_name, created_name);
    entry.device = device;
    entry.inode = inode;
    states[i].store(kPublished);
    return i;
  }
  return -1;
}

void WithdrawUnfinishedReport(int entry) {
  if (entry >= 0) states[entry].store(kFree);
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) sigaddset(&ending, signal);
  ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace zestawnica
