/*
 * Finds and adds the keys that the header's inline number lookup does not settle, and produces
 * their ascending order. A lookup tries the folded hash table first; once a key that fits neither
 * quick table is held, a miss there goes on to the sort-key table. That table and the order are
 * built on first need; adding a key then extends the table but discards the order.
 */
#include "keys/keyed_store.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "keys/collation.h"
#include "text/error.h"

namespace zestawnica {

void KeyIndex::AddNumber(uint32_t value, uint32_t number) {
  if (numbers_.empty()) numbers_ = ZeroedLargeArray<uint32_t>(kNumberLimit);
  numbers_[value] = number + 1;
}

void KeyIndex::PlaceSlot(const Slot& slot) {
  const size_t mask = fast_.size() - 1;
  // AddFast keeps at least half the slots free, so the probe ends. With 16 slots, hash 31 starts
  // at 15 and wraps to 0.
  size_t i = slot.hash & mask;
  while (fast_[i].number != kAbsent) i = (i + 1) & mask;
  fast_[i] = slot;
}

void KeyIndex::AddFast(uint32_t number, const FastKey& fast) {
  // Growing comes before placing: eight keys fit in 16 slots, the ninth doubles them to 32.
  if (2 * (fast_count_ + 1) > fast_.size()) GrowFast();
  PlaceSlot(Slot{fast.first, number, fast.hash});
  ++fast_count_;
}

void KeyIndex::GrowFast() {
  std::vector<Slot> old = std::move(fast_);
  fast_.assign(std::max<size_t>(16, old.size() * 2), Slot{0, kAbsent, 0});
  for (const Slot& slot : old) {
    // A slot's place depends on the mask, so it is placed anew, by its stored hash without reading
    // the key.
    if (slot.number != kAbsent) PlaceSlot(slot);
  }
}

void KeyIndex::BuildSortKeyTable() const {
  // Readers on two threads may both be the first to need the table.
  static std::mutex building;
  std::lock_guard<std::mutex> lock(building);
  // A thread that waited for the lock finds the table built.
  if (sort_keys_built_) return;
  by_sort_key_.reserve(size());
  for (uint32_t number = 0; number < size(); ++number) by_sort_key_.emplace(SortKey(key(number)), number);
  sort_keys_built_ = true;
}

uint32_t KeyIndex::FindBySortKey(std::string_view key, std::string* sort_key) const {
  BuildSortKeyTable();
  *sort_key = SortKey(key);
  const auto found = by_sort_key_.find(*sort_key);
  return found == by_sort_key_.end() ? kAbsent : found->second;
}

uint32_t KeyIndex::FindOther(std::string_view key) const {
  FastKey fast;
  if (MakeFastKey(key, &fast)) {
    const uint32_t number = FindFast(key, fast);
    // As for numbers: only a miss with keys of other bytes held asks the
    // collator.
    if (number != kAbsent || !holds_slow_keys_) return number;
  }
  return FindSlow(key);
}

uint32_t KeyIndex::InsertOther(std::string_view key, bool* added) {
  FastKey fast;
  if (MakeFastKey(key, &fast)) {
    const uint32_t number = FindFast(key, fast);
    *added = number == kAbsent;
    if (!*added) return number;
    if (!holds_slow_keys_) return Append(key, std::string());
  }
  return InsertSlow(key, added);
}

uint32_t KeyIndex::FindSlow(std::string_view key) const {
  std::string sort_key;
  return FindBySortKey(key, &sort_key);
}

uint32_t KeyIndex::InsertSlow(std::string_view key, bool* added) {
  std::string sort_key;
  const uint32_t number = FindBySortKey(key, &sort_key);
  *added = number == kAbsent;
  if (!*added) return number;
  return Append(key, std::move(sort_key));
}

uint32_t KeyIndex::AppendText(std::string_view key, std::string sort_key) {
  const uint32_t number = size();
  const size_t begin = key_bytes_.size();
  key_bytes_.resize(begin + key.size());
  // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (!key.empty()) std::memcpy(key_bytes_.data() + begin, key.data(), key.size());
  key_ends_.push_back(key_bytes_.size());
  // The table may exist before any slow key is held, since a mere Find can build it; sort_key is
  // then empty and is made here.
  if (sort_keys_built_) by_sort_key_.emplace(sort_key.empty() ? SortKey(key) : std::move(sort_key), number);
  order_valid_ = false;
  return number;
}

uint32_t KeyIndex::Append(std::string_view key, std::string sort_key) {
  const uint32_t number = AppendText(key, std::move(sort_key));
  uint32_t value;
  FastKey fast;
  // Number keys arrive from InsertSlow, after the collator found no equal.
  if (IsNumberKey<false>(key, &value)) {
    AddNumber(value, number);
  } else if (MakeFastKey(key, &fast)) {
    AddFast(number, fast);
  } else {
    holds_slow_keys_ = true;
  }
  return number;
}

uint32_t KeyIndex::AtPosition(int64_t position) const {
  if (position < 0 || position >= static_cast<int64_t>(size())) throw IndexError(position);
  if (!order_valid_) {
    std::vector<std::string> sort_keys;
    sort_keys.reserve(size());
    for (uint32_t number = 0; number < size(); ++number) sort_keys.push_back(SortKey(key(number)));
    order_.resize(size());
    for (uint32_t number = 0; number < order_.size(); ++number) order_[number] = number;
    // For keys added as b, a, order_ becomes {1, 0}: position 0 gives number 1.
    std::sort(order_.begin(), order_.end(),
              [&](uint32_t a, uint32_t b) { return sort_keys[a] < sort_keys[b]; });
    order_valid_ = true;
  }
  return order_[position];
}

}  // namespace zestawnica
