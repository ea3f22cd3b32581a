#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

namespace zestawnica {

namespace {

// The life of a mapping as the lease signal sees it.
enum State : int {
  kFree,       // the place holds nothing
  kClaimed,    // the lease is being taken and the file mapped
  kBroken,     // the lease was asked back before the mapping was ready
  kMapped,     // the file's own pages are mapped under the lease
  kCopying,    // the signal is turning the mapping into a private copy
  kCopied,     // the mapping is a private copy; no lease is held
  kLost,       // no memory was left for the copy: zeros stand in place of
               // the bytes, and no lease is held
  kReleasing,  // Unmap is giving the lease back
};

// One place per mapping held at a time. The signal handler may only read
// memory that needs no lock, so the places are a fixed table of atomics.
struct Slot {
  std::atomic<int> state{kFree};
  std::atomic<int> fd{-1};
  char* address = nullptr;
  size_t length = 0;
};

constexpr int kSlotCount = 16;
Slot slots[kSlotCount];

// The signal the system sends when a lease is asked back. A real-time
// signal carries the file descriptor, and SIGIO's default would end the
// program.
int LeaseSignal() { return SIGRTMIN + 7; }

// Puts a private copy of the bytes in place of the file's pages at the
// same address, so that nothing done to the file reaches them. Returns
// false, changing nothing, when there is no memory for the copy.
bool CopyInPlace(char* address, size_t length) {
  void* copy = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (copy == MAP_FAILED) return false;
  std::memcpy(copy, address, length);
  ::mprotect(copy, length, PROT_READ);
  if (::mremap(copy, length, length, MREMAP_MAYMOVE | MREMAP_FIXED, address) == MAP_FAILED) {
    ::munmap(copy, length);
    return false;
  }
  return true;
}

// Puts zeros, which need no memory until written, in place of the file's
// pages at the same address: the file's bytes are gone from the mapping,
// but reading it stays safe whatever is done to the file. Returns false,
// changing nothing, when not even that can be done.
bool ZerosInPlace(char* address, size_t length) {
  return ::mmap(address, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1, 0) !=
         MAP_FAILED;
}

void OnLeaseAskedBack(int, siginfo_t* info, void*) {
  const int saved_errno = errno;
  for (Slot& slot : slots) {
    // The descriptor as it was compared: the slot may be given up and
    // taken again while the signal is handled.
    const int fd = slot.fd.load();
    if (fd != info->si_fd) continue;
    int state = kMapped;
    if (slot.state.compare_exchange_strong(state, kCopying)) {
      // Without memory for a copy the bytes are given up rather than left
      // to the writer, who would otherwise wait until the system takes the
      // lease back by force, and then change them, or cut them short, under
      // the readers. The owner is told by lost().
      int settled = kCopied;
      if (!CopyInPlace(slot.address, slot.length)) {
        settled = kLost;
        if (!ZerosInPlace(slot.address, slot.length)) {
          slot.state.store(kMapped);
          continue;
        }
      }
      ::fcntl(fd, F_SETLEASE, F_UNLCK);
      slot.state.store(settled);
    } else if (state == kClaimed && slot.state.compare_exchange_strong(state, kBroken)) {
      ::fcntl(fd, F_SETLEASE, F_UNLCK);
    }
  }
  errno = saved_errno;
}

bool InstallHandler() {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] {
    struct sigaction action = {};
    action.sa_sigaction = OnLeaseAskedBack;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    installed = ::sigaction(LeaseSignal(), &action, nullptr) == 0;
  });
  return installed;
}

// A new opening for reading of the file open at fd, or, where the system
// offers no way to reopen it, a duplicate of fd; -1 when neither works.
int OpenAgain(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const int reopened = ::open(link.c_str(), O_RDONLY | O_CLOEXEC);
  return reopened >= 0 ? reopened : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

int ClaimSlot() {
  for (int i = 0; i < kSlotCount; ++i) {
    int state = kFree;
    if (slots[i].state.compare_exchange_strong(state, kClaimed)) return i;
  }
  return -1;
}

// Gives back a slot whose lease is no longer held, closing its descriptor.
void FreeSlot(Slot& slot) {
  const int fd = slot.fd.exchange(-1);
  if (fd >= 0) ::close(fd);
  slot.address = nullptr;
  slot.length = 0;
  slot.state.store(kFree);
}

}  // namespace

bool MappedFile::Map(int fd, size_t size) {
  Unmap();
  if (!InstallHandler()) return false;
  const int index = ClaimSlot();
  if (index < 0) return false;
  Slot& slot = slots[index];

  // The lease belongs to an opening of the file of our own: it lasts as
  // long as the mapping whatever the caller does with fd, and a second
  // mapping of the same fd holds a lease of its own (a lease belongs to an
  // opening, shared by its duplicates).
  const int lease_fd = OpenAgain(fd);
  if (lease_fd < 0) {
    FreeSlot(slot);
    return false;
  }
  slot.fd.store(lease_fd);
  struct stat info;
  // The system sends the lease's signal to the descriptor's owner, which
  // taking the lease makes the calling thread: a mapping made on a thread
  // that has ended since would never hear of a writer, which would then be
  // held until the system breaks the lease by force and changes the bytes.
  // The whole process owns it instead, so that any thread answers.
  if (::fcntl(lease_fd, F_SETSIG, LeaseSignal()) != 0 ||
      ::fcntl(lease_fd, F_SETLEASE, F_RDLCK) != 0 || ::fcntl(lease_fd, F_SETOWN, ::getpid()) != 0) {
    ::fcntl(lease_fd, F_SETLEASE, F_UNLCK);
    FreeSlot(slot);
    return false;
  }
  // Until the lease was taken the file could still change.
  if (::fstat(lease_fd, &info) != 0 || static_cast<size_t>(info.st_size) != size) {
    ::fcntl(lease_fd, F_SETLEASE, F_UNLCK);
    FreeSlot(slot);
    return false;
  }

  // The file's pages, then zeros.
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const size_t length = (size + kZerosBehind + page - 1) / page * page;
  void* address = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (address != MAP_FAILED && size > 0 &&
      ::mmap(address, size, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, lease_fd, 0) == MAP_FAILED) {
    ::munmap(address, length);
    address = MAP_FAILED;
  }
  if (address == MAP_FAILED) {
    ::fcntl(lease_fd, F_SETLEASE, F_UNLCK);
    FreeSlot(slot);
    return false;
  }

  slot.address = static_cast<char*>(address);
  slot.length = length;
  int state = kClaimed;
  if (!slot.state.compare_exchange_strong(state, kMapped)) {
    // Someone opened the file for writing while it was being mapped; the
    // lease is gone and the pages may change.
    ::munmap(address, length);
    FreeSlot(slot);
    return false;
  }
  data_ = static_cast<char*>(address);
  length_ = length;
  slot_ = index;
  return true;
}

bool MappedFile::lost() const { return data_ != nullptr && slots[slot_].state.load() == kLost; }

void MappedFile::Unmap() {
  if (data_ == nullptr) return;
  Slot& slot = slots[slot_];
  for (;;) {
    int state = kMapped;
    if (slot.state.compare_exchange_strong(state, kReleasing)) {
      ::fcntl(slot.fd.load(), F_SETLEASE, F_UNLCK);
      break;
    }
    if (state == kCopied || state == kLost) break;
    sched_yield();  // the signal is copying the bytes on another thread
  }
  ::munmap(data_, length_);
  FreeSlot(slot);
  data_ = nullptr;
  length_ = 0;
  slot_ = -1;
}

}  // namespace zestawnica
