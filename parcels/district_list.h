// DistrictList: a growable array of 32-bit signed integers, indexed from 0:
// the ascending district indexes of one point. Most points lie in one
// district or a few, so up to four values are held inside the object
// itself, without an allocation.
#ifndef ZESTAWNICA_PARCELS_DISTRICT_LIST_H_
#define ZESTAWNICA_PARCELS_DISTRICT_LIST_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace zestawnica {

class DistrictList {
 public:
  DistrictList() = default;
  DistrictList(std::initializer_list<int32_t> values);
  DistrictList(const DistrictList& other);
  DistrictList& operator=(const DistrictList& other);
  DistrictList(DistrictList&& other) noexcept;
  DistrictList& operator=(DistrictList&& other) noexcept;
  ~DistrictList() { Release(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  int32_t* begin() { return data(); }
  int32_t* end() { return data() + size_; }
  const int32_t* begin() const { return data(); }
  const int32_t* end() const { return data() + size_; }

  // The value at index, which must be below size().
  int32_t& operator[](size_t index) { return data()[index]; }
  const int32_t& operator[](size_t index) const { return data()[index]; }
  // The last value; the array must not be empty.
  int32_t back() const { return data()[size_ - 1]; }

  void push_back(int32_t value) {
    if (size_ == capacity_) Reserve(2 * capacity_);
    data()[size_++] = value;
  }

  // Inserts value before position, a pointer into this array or end().
  void insert(const int32_t* position, int32_t value);

  friend bool operator==(const DistrictList& a, const DistrictList& b);

 private:
  static constexpr uint32_t kInline = 4;

  bool on_heap() const { return capacity_ > kInline; }
  int32_t* data() { return on_heap() ? heap_ : inline_; }
  const int32_t* data() const { return on_heap() ? heap_ : inline_; }
  // Makes room for capacity values, keeping the content.
  void Reserve(size_t capacity);
  void Release();

  uint32_t size_ = 0;
  uint32_t capacity_ = kInline;
  union {
    int32_t inline_[kInline];
    int32_t* heap_;
  };
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_PARCELS_DISTRICT_LIST_H_
