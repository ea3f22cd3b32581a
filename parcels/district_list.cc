/*
 * Manages storage that is either four inline values or a heap array, the two sharing one union,
 * with capacity_ alone telling which is live. Growth goes through Reserve, while Release falls
 * back to inline storage and leaves size_ for its callers to settle.
 */
#include "parcels/district_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace zestawnica {

DistrictList::DistrictList(std::initializer_list<int32_t> values) {
  Reserve(values.size());
  std::copy(values.begin(), values.end(), data());
  size_ = static_cast<uint32_t>(values.size());
}

DistrictList::DistrictList(const DistrictList& other) {
  Reserve(other.size_);
  std::copy(other.begin(), other.end(), data());
  size_ = other.size_;
}

DistrictList& DistrictList::operator=(const DistrictList& other) {
  if (this != &other) {
    // With no values counted, Reserve copies none of the old ones that are about to be
    // overwritten.
    size_ = 0;
    Reserve(other.size_);
    std::copy(other.begin(), other.end(), data());
    size_ = other.size_;
  }
  return *this;
}

// The member defaults describe an empty inline list, so the assignment's Release frees nothing.
DistrictList::DistrictList(DistrictList&& other) noexcept { *this = std::move(other); }

DistrictList& DistrictList::operator=(DistrictList&& other) noexcept {
  if (this == &other) return *this;
  Release();
  size_ = other.size_;
  capacity_ = other.capacity_;
  if (other.on_heap()) {
    heap_ = other.heap_;
  } else {
    std::copy(other.inline_, other.inline_ + other.size_, inline_);
  }
  other.size_ = 0;
  other.capacity_ = kInline;
  return *this;
}

void DistrictList::Release() {
  if (on_heap()) delete[] heap_;
  capacity_ = kInline;
}

void DistrictList::Reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  if (capacity > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  int32_t* values = new int32_t[capacity];
  // Copied before heap_ is set, since that pointer overlays the inline values.
  std::copy(begin(), end(), values);
  const uint32_t size = size_;
  Release();
  heap_ = values;
  capacity_ = static_cast<uint32_t>(capacity);
  size_ = size;
}

void DistrictList::insert(const int32_t* position, int32_t value) {
  // Taken as an index first, because push_back may reallocate and leave position dangling.
  // Inserting 3 at index 2 of {0, 2, 4} appends to {0, 2, 4, 3}, then rotates to {0, 2, 3, 4}.
  const size_t index = position - data();
  push_back(value);
  std::rotate(begin() + index, end() - 1, end());
}

bool operator==(const DistrictList& a, const DistrictList& b) {
  return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace zestawnica
