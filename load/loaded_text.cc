#include "load/loaded_text.h"

#include <algorithm>
#include <cstring>

#include "platform/large_pages.h"
#include "text/error.h"
#include "text/text.h"

namespace zestawnica {

namespace {

// Files are read in parts of this size, progress told after each.
constexpr size_t kReadSize = 1 << 20;

// The first guess at the size of a file that is not regular.
constexpr size_t kGuessedSize = 65536;

}  // namespace

OpenedFile::OpenedFile(const std::string& file_name) : name_(file_name) {
  const int err = file_name == kStandardInputName ? file_.OpenStandardInput() : file_.Open(file_name);
  if (err != 0) throw LoadError(file_name, err);
  size_ = !regular() ? kGuessedSize : file_.size() > start() ? static_cast<size_t>(file_.size() - start()) : 0;
}

LoadedText::~LoadedText() { Clear(); }

void LoadedText::Clear() {
  if (buffer_ != nullptr) FreeLarge(buffer_, capacity_ + kReadableFromLine);
  buffer_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  modified_.reset();
}

void LoadedText::Reserve(size_t capacity, bool filled_whole) {
  if (capacity <= capacity_ && buffer_ != nullptr) return;
  char* const grown = static_cast<char*>(filled_whole ? AllocateFilled(capacity + kReadableFromLine)
                                                      : AllocateLarge(capacity + kReadableFromLine));
  if (size_ > 0) std::memcpy(grown, buffer_, size_);
  if (buffer_ != nullptr) FreeLarge(buffer_, capacity_ + kReadableFromLine);
  buffer_ = grown;
  capacity_ = capacity;
}

void LoadedText::ZeroBehind() { std::memset(buffer_ + size_, 0, kReadableFromLine); }

void LoadedText::LoadBytes(std::string_view bytes) {
  Clear();
  Reserve(bytes.size(), true);
  if (!bytes.empty()) std::memcpy(buffer_, bytes.data(), bytes.size());
  size_ = bytes.size();
  ZeroBehind();
}

void LoadedText::Load(const std::string& file_name, Progress* progress) {
  Clear();
  Load(OpenedFile(file_name), progress);
}

namespace {

bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
bool operator<(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

timespec Plus(timespec time, const timespec& span) {
  time.tv_sec += span.tv_sec;
  time.tv_nsec += span.tv_nsec;
  time.tv_sec += time.tv_nsec / 1'000'000'000;
  time.tv_nsec %= 1'000'000'000;
  return time;
}

// How far ahead of this machine's clock a change may be stamped and still
// be taken for one made during the read; a stamp further ahead comes from
// a clock that differs from ours (a file server's), and says nothing of
// the read.
constexpr timespec kClockSkew = {1, 0};

// The stamps of file. Throws LoadError.
FileStamps StampsOf(const OpenedFile& file) {
  FileStamps stamps;
  if (const int err = file.file().Stamps(&stamps); err != 0) throw LoadError(file.name(), err);
  return stamps;
}

// The grain of state's stamps: a file system that stamps whole seconds
// (FAT stamps every two) shows no nanoseconds; others stamp by the tick.
timespec GrainOf(const FileStamps& state) {
  if (state.modified.tv_nsec == 0 && state.changed.tv_nsec == 0) return {2, 0};
  return FileClockTick();
}

// Sleeps until the file clock has passed time, or for span at the most.
void SleepUntil(const timespec& time, const timespec& span) {
  const timespec now = FileClock();
  if (!(now < time)) return;
  timespec wait = {time.tv_sec - now.tv_sec, time.tv_nsec - now.tv_nsec};
  if (wait.tv_nsec < 0) {
    wait.tv_nsec += 1'000'000'000;
    --wait.tv_sec;
  }
  if (span < wait) wait = span;
  SleepFor(Plus(wait, FileClockTick()));
}

}  // namespace

void LoadedText::Load(const OpenedFile& file, Progress* progress) {
  Clear();
  if (progress != nullptr) {
    progress->SetMinimum(0);
    progress->SetMaximum(static_cast<int64_t>(file.size()));
  }
  if (!file.regular()) {
    // A pipe or a device is read once, as it comes.
    Reserve(file.size(), false);
    ReadToEnd(file, progress);
    ZeroBehind();
    return;
  }
  for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
    const FileStamps before = StampsOf(file);
    const timespec started = FileClock();
    if (const int err = file.file().Seek(file.start()); err != 0) {
      Clear();
      throw LoadError(file.name(), err);
    }
    const size_t size = before.size > file.start() ? static_cast<size_t>(before.size - file.start()) : 0;
    size_ = 0;
    if (progress != nullptr) progress->SetMaximum(static_cast<int64_t>(size));
    // One byte more than the size: the read that finds the end then needs
    // no room of its own.
    Reserve(size + 1, true);
    ReadToEnd(file, progress);
    const FileStamps after = StampsOf(file);
    const timespec grain = GrainOf(after);
    if (before.size != after.size || !(before.modified == after.modified) || !(before.changed == after.changed)) {
      // Whatever writes the file may be done in a moment.
      SleepUntil(Plus(FileClock(), grain), grain);
      continue;
    }
    // A write made during the read within the grain of the last stamp
    // would leave the stamps as they were: the text is one state of the
    // file only once the read started after that grain had passed (or
    // where the stamp comes from a clock that is not ours).
    const timespec settled = Plus(after.changed, grain);
    if (!(started < settled) || Plus(started, kClockSkew) < after.changed) {
      ZeroBehind();
      modified_ = before.modified;
      return;
    }
    SleepUntil(settled, grain);
  }
  Clear();
  throw LoadError(file.name(), "plik zmieniał się w trakcie czytania; wczytaj go, gdy nic go już nie zapisuje");
}

void LoadedText::ReadToEnd(const OpenedFile& file, Progress* progress) {
  for (;;) {
    if (size_ == capacity_) Reserve(std::max<size_t>(2 * capacity_, kGuessedSize), false);
    size_t got = 0;
    if (const int err = file.file().Read(buffer_ + size_, std::min(capacity_ - size_, kReadSize), &got); err != 0) {
      Clear();
      throw LoadError(file.name(), err);
    }
    if (got == 0) return;
    // A NUL ends the text: nothing behind it is needed. (Found by blocks:
    // the memchr of Windows' C runtime, under Wine at least, takes a byte
    // at a time.)
    if (const size_t nul = FindByte(std::string_view(buffer_ + size_, got), '\0'); nul != std::string_view::npos) {
      size_ += nul;
      return;
    }
    size_ += got;
    if (progress != nullptr) progress->SetPosition(static_cast<int64_t>(size_));
  }
}

}  // namespace zestawnica
