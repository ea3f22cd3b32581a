// The lines of one input file, held whole in one buffer and kept as
// positions in it, in file order, positions from 0.
#ifndef ZESTAWNICA_LOAD_LINE_STORE_H_
#define ZESTAWNICA_LOAD_LINE_STORE_H_

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/large_pages.h"
#include "platform/mapped_file.h"
#include "load/progress.h"

namespace zestawnica {

// Where the lines of a text begin, as positions in it.
using LineStarts = UninitializedLargeVector<uint32_t>;

class LineStore {
 public:
  // Bytes that may be read from the start of any line, past the end of the
  // text too, where the bytes have no meaning: a line can be scanned in
  // whole blocks.
  static constexpr size_t kReadableFromLine = 128;

  LineStore() = default;
  LineStore(const LineStore&) = delete;
  LineStore& operator=(const LineStore&) = delete;
  ~LineStore();

  // When a load finds where each line starts. kWhenLoaded: as the text
  // comes in, for a store whose lines are read in any order. kWhenFirstRead:
  // a mapped file or given bytes are not looked at when loaded; the first
  // call of Count or Line finds the lines, and the first of Text or
  // TextSize where the text ends. A store read in order
  // (data/line_walker.h) needs neither.
  enum class Index { kWhenLoaded, kWhenFirstRead };

  // Empties the store, then reads the whole file file_name into it,
  // reporting to progress, when given, the file's size as the maximum and
  // the bytes read so far. A regular file is mapped where it can be held
  // unchanged (data/mapped_file.h) and read otherwise; either way the lines
  // are the file as it was when loaded. Throws LoadError, with the operating
  // system's reason, when the file cannot be opened or read; the store is
  // then empty.
  void Load(const std::string& file_name, Progress* progress = nullptr,
            Index index = Index::kWhenLoaded);

  // Replaces the content by the lines of bytes, as Load does for a file.
  void LoadBytes(std::string_view bytes, Index index = Index::kWhenLoaded);

  // Removes every line and releases the buffer.
  void Clear();

  int32_t Count() const {
    if (!indexed_.load(std::memory_order_acquire)) IndexOnFirstRead();
    return count_;
  }

  // The number of bytes of the text, line breaks included.
  size_t TextSize() const {
    if (!text_end_known_.load(std::memory_order_acquire)) FindTextEnd();
    return text_size_;
  }

  // The whole text, line breaks included.
  std::string_view Text() const { return std::string_view(data_, TextSize()); }

  // The bytes loaded, found without looking at them: the text, and when a
  // NUL byte ends it early, the NUL and bytes behind it that are no part of
  // it. Whoever reads them stops at the first NUL (as LineWalker does).
  std::string_view Bytes() const { return std::string_view(data_, loaded_size_); }

  // The line at position, without its line break. Throws IndexError for a
  // position outside 0 to Count() - 1. May be called from several threads
  // at once.
  std::string_view Line(int64_t position) const {
    if (position < 0 || position >= Count()) ThrowOutOfBounds(position);
    const char* begin = data_ + starts_[position];
    const char* end = data_ + starts_[position + 1];
    // The next line starts behind this one's break: LF, CR or CR LF, or
    // nothing at the end of the text.
    if (end != begin && end[-1] == '\n') --end;
    if (end != begin && end[-1] == '\r') --end;
    return std::string_view(begin, end - begin);
  }

 private:
  [[noreturn]] static void ThrowOutOfBounds(int64_t position);
  // Allocates an empty buffer for size bytes, replacing the content.
  void Allocate(size_t size);
  // Moves the content into a buffer of capacity bytes.
  void Grow(size_t capacity);
  // Loads the open file fd of size bytes (a guess when not regular) into
  // the store, its line starts found into a Starts (StartList or NoStarts,
  // line_store.cc).
  template <typename Starts>
  void LoadOpen(int fd, bool regular, size_t size, const std::string& file_name,
                Progress* progress);
  // Cuts the mapped file of size bytes into lines, a part at a time.
  template <typename Starts>
  void IndexMapped(size_t size, Progress* progress, Starts& starts);
  // Reads the whole of fd, expected bytes or more, cutting it into lines
  // as it comes, while each part is still in the cache.
  template <typename Starts>
  void ReadAndIndex(int fd, size_t expected, const std::string& file_name, Progress* progress,
                    Starts& starts);
  // Closes the index of a text of at most size bytes, ended earlier by a
  // NUL byte: a last line without a break is a line, a break at the very
  // end adds none. Keeps the starts when starts keeps them all.
  template <typename Starts>
  void FinishIndex(size_t size, Starts& starts);
  // Keeps starts, a StartList up to the end of the text, as the index.
  template <typename Starts>
  void KeepIndex(Starts& starts) const;
  // Leaves the size bytes loaded to be looked at when first read.
  void LeaveUnread(size_t size);
  // Finds where every line starts, once, for the first call of Count or
  // Line.
  void IndexOnFirstRead() const;
  // Finds where the text ends, once, for the first call of TextSize.
  void FindTextEnd() const;

  const char* data_ = nullptr;  // buffer_ or the mapped file
  MappedFile mapped_;
  char* buffer_ = nullptr;
  size_t capacity_ = 0;  // of buffer_, for the text; kReadableFromLine bytes follow
  size_t scanned_ = 0;  // the index covers the bytes before this
  size_t loaded_size_ = 0;
  // Known once text_end_known_ is true.
  mutable size_t text_size_ = 0;
  mutable std::atomic<bool> text_end_known_ = true;
  // starts_[i] is where line i begins; starts_[count_] where the text ends,
  // or behind the last break. Both are complete once indexed_ is true.
  mutable int32_t count_ = 0;
  mutable LineStarts starts_;
  mutable std::atomic<bool> indexed_ = true;
  // Held while the text end or the index is found on first reading.
  mutable std::mutex indexing_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_LOAD_LINE_STORE_H_
