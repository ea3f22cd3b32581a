// Memory for large arrays: blocks of a megabyte or more come straight from
// the system (platform/system_pages.h), on Linux in large pages while the
// system holds free blocks of that size for them twice over, so that
// filling them takes a few hundred page faults rather than thousands;
// where such blocks are short, the kernel would compact memory on the
// first touch, for longer than small pages cost, and small pages it is.
// Smaller blocks come from the usual heap. The build without fast paths
// (ZESTAWNICA_NO_FAST_PATHS) takes every block from the heap.
#ifndef ZESTAWNICA_PLATFORM_LARGE_PAGES_H_
#define ZESTAWNICA_PLATFORM_LARGE_PAGES_H_

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace zestawnica {

// size bytes, aligned for any type. Throws std::bad_alloc.
void* AllocateLarge(size_t size);
// AllocateLarge, the bytes all zero.
void* AllocateZeroed(size_t size);
// size bytes for a buffer about to be filled whole, such as a file read
// into memory: every page taken from the system in one call rather than a
// fault at a time. Throws std::bad_alloc.
void* AllocateFilled(size_t size);
// Gives back what AllocateLarge, AllocateZeroed or AllocateFilled gave for
// size bytes.
void FreeLarge(void* block, size_t size);

// A standard allocator over AllocateLarge.
template <typename T>
struct LargePageAllocator {
  using value_type = T;

  LargePageAllocator() = default;
  template <typename U>
  LargePageAllocator(const LargePageAllocator<U>&) {}

  T* allocate(size_t count) { return static_cast<T*>(AllocateLarge(count * sizeof(T))); }
  void deallocate(T* block, size_t count) { FreeLarge(block, count * sizeof(T)); }

  friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) { return true; }
};

// A LargePageAllocator whose resize leaves the new elements uninitialized,
// for arrays that are written right after they grow.
template <typename T>
struct UninitializedLargePageAllocator : LargePageAllocator<T> {
  using value_type = T;

  UninitializedLargePageAllocator() = default;
  template <typename U>
  UninitializedLargePageAllocator(const UninitializedLargePageAllocator<U>&) {}

  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

// A fixed array of zeros from the system, for a large table written
// sparsely: pages never written are never touched. Movable, not copyable.
template <typename T>
class ZeroedLargeArray {
 public:
  ZeroedLargeArray() = default;
  explicit ZeroedLargeArray(size_t count)
      : data_(static_cast<T*>(AllocateZeroed(count * sizeof(T)))), count_(count) {}
  ZeroedLargeArray(ZeroedLargeArray&& other) noexcept : data_(other.data_), count_(other.count_) {
    other.data_ = nullptr;
    other.count_ = 0;
  }
  ZeroedLargeArray& operator=(ZeroedLargeArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(count_, other.count_);
    return *this;
  }
  ~ZeroedLargeArray() {
    if (data_ != nullptr) FreeLarge(data_, count_ * sizeof(T));
  }

  bool empty() const { return data_ == nullptr; }
  T& operator[](size_t index) { return data_[index]; }
  const T& operator[](size_t index) const { return data_[index]; }

 private:
  T* data_ = nullptr;
  size_t count_ = 0;
};

template <typename T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;
template <typename T>
using UninitializedLargeVector = std::vector<T, UninitializedLargePageAllocator<T>>;

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_LARGE_PAGES_H_
