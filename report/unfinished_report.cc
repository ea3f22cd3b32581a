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

// What the handler reads: plain memory, as a signal handler may read
// nothing that needs a lock.
struct Unfinished {
  int folder_fd = -1;
  char temp_name[kLongestName + 1] = {};
  char created_name[kLongestName + 1] = {};
  dev_t device = 0;
  ino_t inode = 0;
};

// Two records, written in turn: the one published is never the one being
// filled, so a handler that runs meanwhile reads a whole record.
Unfinished records[2];
std::atomic<Unfinished*> published{nullptr};
int next_record = 0;

void CopyName(char (&to)[kLongestName + 1], std::string_view name) {
  const size_t length = name.size() < kLongestName ? name.size() : kLongestName;
  std::memcpy(to, name.data(), length);
  to[length] = '\0';
}

void OnEndingSignal(int signal) {
  const int saved_errno = errno;
  if (const Unfinished* report = published.load(); report != nullptr) {
    ::unlinkat(report->folder_fd, report->temp_name, 0);
    if (report->created_name[0] != '\0') {
      RemoveIfStillEmpty(report->folder_fd, report->created_name, report->device, report->inode);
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
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action = {};
    if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = OnEndingSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

void PublishUnfinishedReport(int folder_fd, std::string_view temp_name, std::string_view created_name,
                             dev_t device, ino_t inode) {
  Unfinished& record = records[next_record];
  next_record = 1 - next_record;
  record.folder_fd = folder_fd;
  CopyName(record.temp_name, temp_name);
  CopyName(record.created_name, created_name);
  record.device = device;
  record.inode = inode;
  published.store(&record);
}

void WithdrawUnfinishedReport() { published.store(nullptr); }

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
  ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace zestawnica
