// The keyed stores: lists of entries, each a key with one attached object,
// whose keys are compared by the collation (keys/collation.h). Two keys that
// the collation calls equal are the same key. Finding and adding cost O(1)
// on average; the ascending key order is produced when positions are read.
#ifndef ZESTAWNICA_KEYS_KEYED_STORE_H_
#define ZESTAWNICA_KEYS_KEYED_STORE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "keys/collation.h"
#include "platform/large_pages.h"
#include "text/padded_view.h"

namespace zestawnica {

// The keys of a keyed store, numbered 0, 1, 2... in the order they were
// added, with lookup by the collation's equality and the key order on
// demand. Each key is found by the first of three ways that fits it:
// - a decimal number below 2^27 without leading zeros (the usual point
//   number) by its value, in a direct table, of which only the parts that
//   hold keys take memory; no other key equals such a number under the
//   collation but through ignorable bytes, which the third way covers;
// - any other printable ASCII key through a hash table of folded keys;
// - every other key through a table of collator sort keys, which is built
//   (for every key held) the first time such a key is met.
// Find may be called from several threads at once while no key is added.
class KeyIndex {
 public:
  static constexpr uint32_t kAbsent = UINT32_MAX;

  KeyIndex() = default;
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;
  KeyIndex(KeyIndex&&) = default;
  KeyIndex& operator=(KeyIndex&&) = default;

  // The number of the key equal to key, or kAbsent.
  uint32_t Find(std::string_view key) const { return FindAs<false>(key); }

  // The number of the key equal to key, adding key when none is held;
  // *added tells which. A held key keeps its own text. A PaddedView key,
  // whose bytes may be read past its end (a line of a loaded text or a view
  // into one), is read as one word when short.
  uint32_t Insert(std::string_view key, bool* added) { return InsertAs<false>(key, added); }
  uint32_t Insert(PaddedView key, bool* added) { return InsertAs<true>(key, added); }

  uint32_t size() const { return static_cast<uint32_t>(key_ends_.size()); }
  std::string_view key(uint32_t number) const {
    const size_t begin = number == 0 ? 0 : key_ends_[number - 1];
    return std::string_view(key_bytes_.data() + begin, key_ends_[number] - begin);
  }

  // The number of the key at position in ascending key order. Throws
  // IndexError for a position outside 0 to size() - 1.
  uint32_t AtPosition(int64_t position) const;

  // Reserves room for count keys, so that the keys up to that count are
  // added without moving the others. Reserved memory that is never used
  // is never touched.
  void Reserve(size_t count) {
    key_ends_.reserve(count);
    key_bytes_.reserve(count * kReservedKeySize);
  }

 private:
  // A printable key in the open-addressing table.
  struct Slot {
    uint64_t first;   // FastKey::first
    uint32_t number;  // kAbsent for an empty slot
    uint32_t hash;    // FastKey::hash
  };

  static constexpr uint32_t kNumberLimit = 1u << 27;
  // Bytes reserved per key: a point number, with room to spare.
  static constexpr size_t kReservedKeySize = 8;

  // Whether key is a decimal number below kNumberLimit without leading
  // zeros; if so, stores it in *value. With kPadded, key is a PaddedView's,
  // read as one word whatever its size.
  template <bool kPadded>
  static bool IsNumberKey(std::string_view key, uint32_t* value) {
    const size_t n = key.size();
    if (n - 1 >= 8 || (key[0] == '0' && n > 1)) return false;
    // The key's bytes moved to the top, with zeros below them that make
    // leading zero digits.
    const uint64_t bytes = (kPadded || n == 8 ? word::Load(key.data()) : word::LoadTail(key.data(), n, 0))
                           << (8 * (8 - n));
    // A byte is a digit when it differs from '0' by less than 10; the zeros
    // below the key are not asked (they carry nothing into the key's bytes).
    const uint64_t offsets = bytes ^ (word::kOnes * '0');
    const uint64_t key_high_bits = word::kHighBits << (8 * (8 - n));
    if (((offsets | (offsets + word::kOnes * 0x76)) & key_high_bits) != 0) return false;
    // The digits as an eight-digit number, joined in pairs, fours and eights.
    uint64_t v = bytes;
    v = (v & 0x0F0F0F0F0F0F0F0FULL) * 2561 >> 8;
    v = (v & 0x00FF00FF00FF00FFULL) * 6553601 >> 16;
    v = (v & 0x0000FFFF0000FFFFULL) * 42949672960001ULL >> 32;
    *value = static_cast<uint32_t>(v);
    return v < kNumberLimit;
  }

  // Find and Insert; a held number key is found here, everything else
  // beside.
  template <bool kPadded>
  uint32_t FindAs(std::string_view key) const {
    uint32_t value;
    if (!IsNumberKey<kPadded>(key, &value)) return FindOther(key);
    const uint32_t number = FindNumber(value);
    // A number may still equal a held key with other bytes (a control byte
    // the collator ignores, say): only then ask the collator.
    if (number != kAbsent || !holds_slow_keys_) return number;
    return FindSlow(key);
  }
  template <bool kPadded>
  uint32_t InsertAs(std::string_view key, bool* added) {
    uint32_t value;
    if (!IsNumberKey<kPadded>(key, &value)) return InsertOther(key, added);
    const uint32_t number = FindNumber(value);
    if (number != kAbsent) {
      *added = false;
      return number;
    }
    if (holds_slow_keys_) return InsertSlow(key, added);
    *added = true;
    const uint32_t added_number = AppendText(key);
    AddNumber(value, added_number);
    return added_number;
  }

  // The number of the number key of value, or kAbsent.
  uint32_t FindNumber(uint32_t value) const {
    // An empty place holds 0, which gives kAbsent.
    return numbers_.empty() ? kAbsent : numbers_[value] - 1;
  }

  // The number of the printable key equal to key, found by its fast form.
  uint32_t FindFast(std::string_view key, const FastKey& fast) const {
    if (fast_.empty()) return kAbsent;
    const size_t mask = fast_.size() - 1;
    for (size_t i = fast.hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = fast_[i];
      if (slot.number == kAbsent) return kAbsent;
      if (slot.hash == fast.hash && slot.first == fast.first &&
          (key.size() < 8 || FoldedEqual(this->key(slot.number), key))) {
        return slot.number;
      }
    }
  }

  // Find and Insert for keys that are not number keys.
  uint32_t FindOther(std::string_view key) const;
  uint32_t InsertOther(std::string_view key, bool* added);
  // Find and Insert for keys that only the collator settles.
  uint32_t FindSlow(std::string_view key) const;
  uint32_t InsertSlow(std::string_view key, bool* added);
  // Finds key through the sort-key table; stores its sort key in *sort_key.
  uint32_t FindBySortKey(std::string_view key, std::string* sort_key) const;
  // Adds key as the next number, in the table its kind of key is found by;
  // sort_key is its sort key, or empty when not known.
  uint32_t Append(std::string_view key, std::string sort_key);
  // Adds the text of key as the next number, and its sort key when the
  // table of sort keys is built.
  uint32_t AppendText(std::string_view key, std::string sort_key = std::string());
  void AddNumber(uint32_t value, uint32_t number);
  void AddFast(uint32_t number, const FastKey& fast);
  void GrowFast();
  // Puts slot into the first free place of the fast table from its hash.
  void PlaceSlot(const Slot& slot);
  void BuildSortKeyTable() const;

  // The keys' texts one after another: key n ends at key_ends_[n], and
  // starts where key n - 1 ends.
  UninitializedLargeVector<char> key_bytes_;
  UninitializedLargeVector<size_t> key_ends_;
  // The number + 1 of the number key of each value below kNumberLimit, 0
  // where none is held; made with the first number key.
  ZeroedLargeArray<uint32_t> numbers_;
  std::vector<Slot> fast_;  // open addressing; capacity a power of two
  uint32_t fast_count_ = 0;
  bool holds_slow_keys_ = false;
  mutable bool sort_keys_built_ = false;
  mutable std::unordered_map<std::string, uint32_t> by_sort_key_;
  mutable std::vector<uint32_t> order_;
  mutable bool order_valid_ = true;
};

// A keyed store of objects of type T, owned by the list.
template <typename T>
class KeyedStore {
 public:
  KeyedStore() = default;
  KeyedStore(const KeyedStore&) = delete;
  KeyedStore& operator=(const KeyedStore&) = delete;
  KeyedStore(KeyedStore&&) = default;
  KeyedStore& operator=(KeyedStore&&) = default;

  // The object of the key equal to key, or nullptr.
  T* Find(std::string_view key) { return ObjectFound(index_.Find(key)); }
  const T* Find(std::string_view key) const { return ObjectFound(index_.Find(key)); }

  // Adds key with object. When an equal key is held, that entry keeps its
  // key text and object replaces its object. Returns whether key was added.
  bool Add(std::string_view key, T object) {
    bool added;
    T& slot = FindOrAdd(key, &added);
    slot = std::move(object);
    return added;
  }

  // The object of the key equal to key; when none is held, key is added
  // with a default-constructed object. *added tells which. A PaddedView key
  // is read as KeyIndex::Insert reads it.
  T& FindOrAdd(std::string_view key, bool* added) {
    const uint32_t number = index_.Insert(key, added);
    return ObjectInserted(number, *added);
  }
  T& FindOrAdd(PaddedView key, bool* added) {
    const uint32_t number = index_.Insert(key, added);
    return ObjectInserted(number, *added);
  }

  int32_t Count() const { return static_cast<int32_t>(objects_.size()); }

  // The number (in order of adding, from 0) of the entry whose key equals
  // key, or -1.
  int32_t Number(std::string_view key) const {
    const uint32_t number = index_.Find(key);
    return number == KeyIndex::kAbsent ? -1 : static_cast<int32_t>(number);
  }

  // Calls f(key, object) for every entry in ascending key order.
  template <typename F>
  void ForEachInOrder(F&& f) const {
    ForEachNumberedInOrder([&](std::string_view key, int32_t, const T& object) { f(key, object); });
  }

  // Calls f(key, number, object) for every entry in ascending key order,
  // number being the entry's (in order of adding, from 0).
  template <typename F>
  void ForEachNumberedInOrder(F&& f) const {
    for (int32_t position = 0; position < Count(); ++position) {
      const uint32_t number = index_.AtPosition(position);
      f(index_.key(number), static_cast<int32_t>(number), objects_[number]);
    }
  }

  // Calls f(key, object) for every entry in the order they were added (by
  // number), without producing the key order.
  template <typename F>
  void ForEach(F&& f) {
    ForEachNumbered(0, Count(), f);
  }

  // As ForEach, for the entries numbered from first up to end only.
  template <typename F>
  void ForEachNumbered(int32_t first, int32_t end, F&& f) {
    for (int32_t number = first; number < end; ++number) f(index_.key(number), objects_[number]);
  }

  // Reserves room for count entries (see KeyIndex::Reserve).
  void Reserve(size_t count) {
    index_.Reserve(count);
    objects_.reserve(count);
  }

 private:
  // The object of the key numbered number, or nullptr for KeyIndex::kAbsent.
  T* ObjectFound(uint32_t number) { return number == KeyIndex::kAbsent ? nullptr : &objects_[number]; }
  const T* ObjectFound(uint32_t number) const {
    return number == KeyIndex::kAbsent ? nullptr : &objects_[number];
  }
  // The object of the key numbered number, just found or added.
  T& ObjectInserted(uint32_t number, bool added) {
    if (added) objects_.emplace_back();
    return objects_[number];
  }

  KeyIndex index_;
  LargeVector<T> objects_;  // objects_[n] belongs to key number n
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_KEYS_KEYED_STORE_H_
