/*
 * Numbers distinct keys from 0 in order of insertion and finds them again by two routes. Keys that
 * FastKeyHash accepts go into an open-addressed hash table; a key it refuses is looked up by its
 * sort key in a second table, built on first need. Insert looks before it adds, so equal keys
 * share one number. The sorted order is worked out on request and marked stale by the next added
 * key.
 */
#include "data/sorted_string_list.h"

#include <algorithm>

#include "data/collation.h"
#include "funkcje/error.h"

namespace zestawnica {

uint32_t KeyIndex::FindFast(std::string_view key, uint32_t hash) const {
  if (fast_.empty()) return kAbsent;
  const size_t mask = fast_.size() - 1;
  // The table's size is a power of two, so the mask wraps the probe; at most half the slots are
  // filled, so a free one ends the loop.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = fast_[i];
    if (slot.number == kAbsent) return kAbsent;
    if (slot.hash == hash && FoldedEqual(keys_[slot.number], key)) return slot.number;
  }
}

void KeyIndex::AddFast(uint32_t number, uint32_t hash) {
  // With 16 slots the ninth key gives 18 > 16 and doubles the table first; an empty table also
  // grows here.
  if (2 * (fast_count_ + 1) > fast_.size()) GrowFast();
  const size_t mask = fast_.size() - 1;
  size_t i = hash & mask;
  while (fast_[i].number != kAbsent) i = (i + 1) & mask;
  fast_[i] = Slot{number, hash};
  ++fast_count_;
}

void KeyIndex::GrowFast() {
  std::vector<Slot> old = std::move(fast_);
  fast_.assign(std::max<size_t>(16, old.size() * 2), Slot{kAbsent, 0});
  const size_t mask = fast_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.number == kAbsent) continue;
    // Slots are placed anew because the mask has changed; the stored hash saves hashing the key
    // again.
    size_t i = slot.hash & mask;
    while (fast_[i].number != kAbsent) i = (i + 1) & mask;
    fast_[i] = slot;
  }
}

void KeyIndex::BuildSortKeyTable() const {
  if (sort_keys_built_) return;
  by_sort_key_.reserve(keys_.size());
  for (uint32_t number = 0; number < keys_.size(); ++number) {
    by_sort_key_.emplace(SortKey(keys_[number]), number);
  }
  sort_keys_built_ = true;
}

uint32_t KeyIndex::FindSlow(std::string_view key, std::string* sort_key) const {
  BuildSortKeyTable();
  *sort_key = SortKey(key);
  const auto found = by_sort_key_.find(*sort_key);
  return found == by_sort_key_.end() ? kAbsent : found->second;
}

uint32_t KeyIndex::Find(std::string_view key) const {
  std::string sort_key;
  uint32_t hash;
  if (!FastKeyHash(key, &hash)) return FindSlow(key, &sort_key);
  const uint32_t number = FindFast(key, hash);
  // A printable key may still equal a held key with other bytes (a control
  // byte the collator ignores, say); only those go through the collator.
  if (number != kAbsent || !holds_slow_keys_) return number;
  return FindSlow(key, &sort_key);
}

uint32_t KeyIndex::Insert(std::string_view key, bool* added) {
  std::string sort_key;
  uint32_t hash = 0;
  const bool fast = FastKeyHash(key, &hash);
  uint32_t number = fast ? FindFast(key, hash) : kAbsent;
  // A key without a hash, or any key once slow keys are held, may equal one that the hash table
  // cannot show.
  if (number == kAbsent && (!fast || holds_slow_keys_)) number = FindSlow(key, &sort_key);
  *added = number == kAbsent;
  if (!*added) return number;

  number = static_cast<uint32_t>(keys_.size());
  keys_.emplace_back(key);
  if (fast) {
    AddFast(number, hash);
  } else {
    holds_slow_keys_ = true;
  }
  // A built table is not built again, so a new key must be entered here; sort_key is still empty
  // if FindSlow was skipped.
  if (sort_keys_built_) {
    if (sort_key.empty()) sort_key = SortKey(key);
    by_sort_key_.emplace(std::move(sort_key), number);
  }
  order_valid_ = false;
  return number;
}

uint32_t KeyIndex::AtPosition(int64_t position) const {
  if (position < 0 || position >= static_cast<int64_t>(keys_.size())) throw IndexError(position);
  if (!order_valid_) {
    // Sort keys are made once per key, not at each comparison.
    std::vector<std::string> sort_keys;
    sort_keys.reserve(keys_.size());
    for (const std::string& key : keys_) sort_keys.push_back(SortKey(key));
    order_.resize(keys_.size());
    for (uint32_t number = 0; number < order_.size(); ++number) order_[number] = number;
    std::sort(order_.begin(), order_.end(),
              [&](uint32_t a, uint32_t b) { return sort_keys[a] < sort_keys[b]; });
    order_valid_ = true;
  }
  return order_[position];
}

void KeyIndex::Reserve(size_t count) {
  keys_.reserve(count);
  while (2 * count > fast_.size()) GrowFast();
}

void KeyIndex::Clear() { *this = KeyIndex(); }

}  // namespace zestawnica
