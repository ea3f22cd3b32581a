#include "load/line_store.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <limits>

#include "text/error.h"

namespace zestawnica {

static_assert(MappedFile::kZerosBehind >= LineStore::kReadableFromLine);

namespace {

// Closes a file descriptor when it goes out of scope.
class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;
  ~FileCloser() { ::close(fd_); }

 private:
  int fd_;
};

// Files are read in parts of this size, each indexed while in the cache.
constexpr size_t kReadSize = 1 << 20;

// Lines are indexed with 32-bit positions and counted with a 32-bit number.
constexpr size_t kMaxSize = std::numeric_limits<int32_t>::max() - 1;

// Mapped files of this size or more are indexed by two threads, a half each.
constexpr size_t kParallelIndexSize = size_t{8} << 20;

constexpr size_t kNoNul = SIZE_MAX;

// The line starts that ScanBreaks finds, every one kept in order.
class StartList {
 public:
  static constexpr bool kKeepsAll = true;

  // None yet: the starts of a part of a text.
  StartList() = default;
  // The start of line 0 of a text of about text_size bytes.
  explicit StartList(size_t text_size) {
    Reserve(text_size);
    Add(0);
  }

  // Room for the starts of a text of about size bytes: reserved, untouched
  // memory costs nothing, and lines are rarely shorter.
  void Reserve(size_t size) { starts_.reserve(size / 12 + 16); }
  size_t count() const { return starts_.size(); }
  size_t last() const { return starts_.back(); }
  void Add(size_t start) { starts_.push_back(static_cast<uint32_t>(start)); }

  // The starts of blocks of 32 bytes are written straight into room made
  // beforehand: Open before the blocks, Close after.
  void Open() {
    filled_ = starts_.size();
    starts_.resize(std::max(starts_.capacity(), filled_ + 32));
  }
  // Adds a start behind every break of the block at base, one bit a byte.
  void AddBlock(size_t base, uint32_t breaks) {
    if (starts_.size() - filled_ < 32) starts_.resize(2 * starts_.size());
    uint32_t* out = starts_.data() + filled_;
    for (; breaks != 0; breaks &= breaks - 1) *out++ = static_cast<uint32_t>(base + __builtin_ctz(breaks) + 1);
    filled_ = out - starts_.data();
  }
  void Close() { starts_.resize(filled_); }

  // Adds the starts that later found in the text behind these.
  void Append(const StartList& later) { starts_.insert(starts_.end(), later.starts_.begin(), later.starts_.end()); }
  LineStarts& starts() { return starts_; }

 private:
  LineStarts starts_;
  size_t filled_ = 0;
};

// Where ScanBreaks finds no line starts, only the NUL that ends the text.
class NoStarts {
 public:
  static constexpr bool kKeepsAll = false;

  explicit NoStarts(size_t) {}
};

// Gives starts the starts of the lines behind the line breaks of d from
// *scanned up to end: each line ends at CR LF, CR or LF (an LF followed by
// a CR being two breaks). A CR as the last byte waits for the byte after it
// unless the text ends at end (last). A NUL byte ends the text: returns its
// position, or kNoNul when there is none before end. Leaves *scanned behind
// the bytes it has looked at. NoStarts only looks for the NUL.
template <typename Starts>
size_t ScanBreaks(const char* d, size_t* scanned, size_t end, bool last, Starts* starts) {
  if constexpr (!Starts::kKeepsAll) {
    const void* nul = std::memchr(d + *scanned, '\0', end - *scanned);
    *scanned = nul == nullptr ? end : static_cast<const char*>(nul) - d;
    return nul == nullptr ? kNoNul : *scanned;
  } else {
    size_t i = *scanned;
#ifdef __SSE2__
    // Thirty-two bytes at a time: one bit per LF, and per CR that no LF
    // follows. A block with a NUL is left to the byte loop below, which
    // stops there.
    const __m128i lf_bytes = _mm_set1_epi8('\n');
    const __m128i cr_bytes = _mm_set1_epi8('\r');
    const __m128i nul_bytes = _mm_setzero_si128();
    starts->Open();
    while (i + 32 < end || (last && i + 32 == end)) {
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 16));
      const uint32_t nul = _mm_movemask_epi8(_mm_cmpeq_epi8(low, nul_bytes)) |
                           _mm_movemask_epi8(_mm_cmpeq_epi8(high, nul_bytes)) << 16;
      if (nul != 0) break;
      const uint32_t lf = _mm_movemask_epi8(_mm_cmpeq_epi8(low, lf_bytes)) |
                          _mm_movemask_epi8(_mm_cmpeq_epi8(high, lf_bytes)) << 16;
      const uint32_t cr = _mm_movemask_epi8(_mm_cmpeq_epi8(low, cr_bytes)) |
                          _mm_movemask_epi8(_mm_cmpeq_epi8(high, cr_bytes)) << 16;
      const uint32_t lf_after_block = i + 32 < end && d[i + 32] == '\n' ? 1u << 31 : 0u;
      starts->AddBlock(i, lf | (cr & ~((lf >> 1) | lf_after_block)));
      i += 32;
    }
    starts->Close();
#endif
    for (; i < end; ++i) {
      if (d[i] == '\n') {
        starts->Add(i + 1);
      } else if (d[i] == '\r') {
        if (i + 1 == end && !last) break;
        if (i + 1 == end || d[i + 1] != '\n') starts->Add(i + 1);
      } else if (d[i] == '\0') {
        *scanned = i;
        return i;
      }
    }
    *scanned = i;
    return kNoNul;
  }
}

}  // namespace

LineStore::~LineStore() { Clear(); }

void LineStore::Clear() {
  mapped_.Unmap();
  if (buffer_ != nullptr) ::munmap(buffer_, capacity_ + kReadableFromLine);
  buffer_ = nullptr;
  data_ = nullptr;
  capacity_ = 0;
  starts_ = LineStarts();
  indexed_ = true;
  count_ = 0;
  loaded_size_ = 0;
  text_size_ = 0;
  text_end_known_ = true;
  scanned_ = 0;
}

void LineStore::Grow(size_t capacity) {
  char* const old_data = buffer_;
  const size_t old_capacity = capacity_;
  const size_t scanned = scanned_;
  buffer_ = nullptr;
  Allocate(capacity - 1);
  std::memcpy(buffer_, old_data, old_capacity);
  ::munmap(old_data, old_capacity + kReadableFromLine);
  scanned_ = scanned;
}

void LineStore::Allocate(size_t size) {
  Clear();
  // Whole pages straight from the system, in large pages where it can: a
  // large file is then faulted in a few hundred steps, not thousands.
  capacity_ = size + 1;
  const size_t length = capacity_ + kReadableFromLine;
  void* memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    capacity_ = 0;
    throw std::bad_alloc();
  }
  ::madvise(memory, length, MADV_HUGEPAGE);
  buffer_ = static_cast<char*>(memory);
  data_ = buffer_;
}

template <typename Starts>
void LineStore::FinishIndex(size_t size, Starts& starts) {
  const size_t nul = ScanBreaks(data_, &scanned_, size, true, &starts);
  text_size_ = nul != kNoNul ? nul : size;
  loaded_size_ = text_size_;
  if constexpr (Starts::kKeepsAll) {
    KeepIndex(starts);
  } else {
    indexed_ = false;
  }
}

void LineStore::LeaveUnread(size_t size) {
  loaded_size_ = size;
  text_size_ = size;
  text_end_known_ = false;
  indexed_ = false;
}

template <typename Starts>
void LineStore::KeepIndex(Starts& starts) const {
  if (starts.last() != text_size_) starts.Add(text_size_);
  count_ = static_cast<int32_t>(starts.count() - 1);
  starts_ = std::move(starts.starts());
}

void LineStore::IndexOnFirstRead() const {
  std::lock_guard<std::mutex> lock(indexing_);
  if (indexed_.load(std::memory_order_relaxed)) return;
  StartList starts(text_size_);
  size_t scanned = 0;
  const size_t nul = ScanBreaks(data_, &scanned, text_size_, true, &starts);
  if (nul != kNoNul) text_size_ = nul;
  text_end_known_.store(true, std::memory_order_release);
  KeepIndex(starts);
  indexed_.store(true, std::memory_order_release);
}

void LineStore::FindTextEnd() const {
  std::lock_guard<std::mutex> lock(indexing_);
  if (text_end_known_.load(std::memory_order_relaxed)) return;
  const void* nul = std::memchr(data_, '\0', text_size_);
  if (nul != nullptr) text_size_ = static_cast<const char*>(nul) - data_;
  text_end_known_.store(true, std::memory_order_release);
}

void LineStore::LoadBytes(std::string_view bytes, Index index) {
  if (bytes.size() > kMaxSize) throw LoadError("", EFBIG);
  Allocate(bytes.size());
  std::memcpy(buffer_, bytes.data(), bytes.size());
  if (index == Index::kWhenLoaded) {
    StartList starts(bytes.size());
    FinishIndex(bytes.size(), starts);
  } else {
    LeaveUnread(bytes.size());
  }
}

void LineStore::Load(const std::string& file_name, Progress* progress, Index index) {
  Clear();
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw LoadError(file_name, errno);
  FileCloser closer(fd);

  struct stat info;
  if (::fstat(fd, &info) != 0) throw LoadError(file_name, errno);
  if (S_ISDIR(info.st_mode)) throw LoadError(file_name, EISDIR);

  const bool regular = S_ISREG(info.st_mode);
  const size_t size = regular ? static_cast<size_t>(info.st_size) : 65536;
  if (size > kMaxSize) throw LoadError(file_name, EFBIG);
  if (progress != nullptr) {
    progress->SetMinimum(0);
    progress->SetMaximum(static_cast<int32_t>(size));
  }
  if (index == Index::kWhenLoaded) {
    LoadOpen<StartList>(fd, regular, size, file_name, progress);
  } else {
    LoadOpen<NoStarts>(fd, regular, size, file_name, progress);
  }
}

template <typename Starts>
void LineStore::LoadOpen(int fd, bool regular, size_t size, const std::string& file_name,
                         Progress* progress) {
  Starts starts(size);
  if (regular && size > 0 && mapped_.Map(fd, size)) {
    data_ = mapped_.data();
    if constexpr (Starts::kKeepsAll) {
      IndexMapped(size, progress, starts);
    } else {
      LeaveUnread(size);
      if (progress != nullptr) progress->SetPosition(static_cast<int64_t>(size));
    }
  } else {
    ReadAndIndex(fd, size, file_name, progress, starts);
  }
}

template <typename Starts>
void LineStore::IndexMapped(size_t size, Progress* progress, Starts& starts) {
  // A large file is cut in two behind a line feed, and its second half
  // indexed on another thread.
  size_t split = size;
  if (size >= kParallelIndexSize) {
    const void* lf = std::memchr(data_ + size / 2, '\n', size - size / 2);
    if (lf != nullptr) split = static_cast<const char*>(lf) - data_ + 1;
  }
  Starts later_starts;
  size_t later_scanned = split;
  size_t later_nul = kNoNul;
  std::future<void> later_indexed;
  if (split < size) {
    later_indexed = std::async(std::launch::async, [&] {
      later_starts.Reserve(size - split);
      later_nul = ScanBreaks(data_, &later_scanned, size, true, &later_starts);
    });
  }

  size_t nul = kNoNul;
  for (size_t done = 0; done < split && nul == kNoNul;) {
    done = std::min(done + kReadSize, split);
    nul = ScanBreaks(data_, &scanned_, done, false, &starts);
    if (progress != nullptr) progress->SetPosition(static_cast<int64_t>(done));
  }
  if (later_indexed.valid()) {
    later_indexed.get();
    if (nul == kNoNul) {
      starts.Append(later_starts);
      scanned_ = later_scanned;
      nul = later_nul;
    }
    if (progress != nullptr) progress->SetPosition(static_cast<int64_t>(size));
  }
  FinishIndex(nul != kNoNul ? nul : size, starts);
}

template <typename Starts>
void LineStore::ReadAndIndex(int fd, size_t expected, const std::string& file_name,
                             Progress* progress, Starts& starts) {
  // The size is a first guess: a file that grows while it is read, or one
  // whose size the system does not know, is read to its end all the same.
  Allocate(expected);
  size_t size = 0;
  for (;;) {
    if (size == capacity_) {
      if (size > kMaxSize) break;  // too large: refused below
      Grow(2 * capacity_);
    }
    const ssize_t got = ::read(fd, buffer_ + size, std::min(capacity_ - size, kReadSize));
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      Clear();
      throw LoadError(file_name, err);
    }
    if (got == 0) break;
    size += static_cast<size_t>(got);
    const size_t nul = ScanBreaks(data_, &scanned_, size, false, &starts);
    if (nul != kNoNul) {
      size = nul;
      break;
    }
    if (progress != nullptr) progress->SetPosition(static_cast<int64_t>(size));
  }
  if (size > kMaxSize) {
    Clear();
    throw LoadError(file_name, EFBIG);
  }
  FinishIndex(size, starts);
}

void LineStore::ThrowOutOfBounds(int64_t position) { throw IndexError(position); }

}  // namespace zestawnica
