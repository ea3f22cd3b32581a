#include "report/unfinished_report.h"

#include <atomic>

namespace zestawnica {

namespace {

// The states of an entry: the handler reads only a published one, and an
// entry is filled only while no handler reads it.
enum State : int { kFree, kFilling, kPublished };

// What the handler reads: plain memory, as a signal handler may read
// nothing that needs a lock.
Leftovers entries[kMostUnfinishedReports];
std::atomic<int> states[kMostUnfinishedReports];
// Where the search for a free entry starts: entries are taken in turn, so
// that one just withdrawn, which a handler on another thread may still be
// reading, is the last to be filled again.
std::atomic<unsigned> next_entry{0};

void RemoveEveryUnfinishedReport() {
  for (int i = 0; i < kMostUnfinishedReports; ++i) {
    if (states[i].load() == kPublished) RemoveLeftovers(entries[i]);
  }
}

}  // namespace

void RemoveUnfinishedReportOnSignals() { CallOnInterruption(RemoveEveryUnfinishedReport); }

int PublishUnfinishedReport(const Leftovers& leftovers) {
  const unsigned first = next_entry.fetch_add(1);
  for (unsigned step = 0; step < kMostUnfinishedReports; ++step) {
    const int i = static_cast<int>((first + step) % kMostUnfinishedReports);
    int expected = kFree;
    if (!states[i].compare_exchange_strong(expected, kFilling)) continue;
    entries[i] = leftovers;
    states[i].store(kPublished);
    return i;
  }
  return -1;
}

void WithdrawUnfinishedReport(int entry) {
  if (entry >= 0) states[entry].store(kFree);
}

}  // namespace zestawnica
