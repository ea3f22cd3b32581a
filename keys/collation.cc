#include "keys/collation.h"

#include <cstdint>

namespace zestawnica {

namespace {

#include "keys/collation_table.inc"

// Calls f with the collation elements of each byte of key in turn, or of
// each pair of bytes that weighs as one.
template <typename F>
void ForEachElements(std::string_view key, F f) {
  for (size_t i = 0; i < key.size(); ++i) {
    const auto byte = static_cast<unsigned char>(key[i]);
    const CollationElements* elements = &kByteElements[byte];
    if (kStartsContraction[byte] && i + 1 < key.size()) {
      for (const Contraction& contraction : kContractions) {
        if (contraction.first == byte && contraction.second == static_cast<unsigned char>(key[i + 1])) {
          elements = &contraction.elements;
          ++i;
          break;
        }
      }
    }
    f(*elements);
  }
}

}  // namespace

// The collator compares the primary weights of all elements first and
// their secondary weights only where those are equal; a key made of the
// primaries, a 1 that ends them and is below every weight, then the
// secondaries compares the same way byte for byte. Secondaries that are all
// the common weight are left out: with as many primaries, any other
// secondaries are as many or more, and the first that differs is higher,
// so the shorter key still orders first, and most keys are shorter by half.
std::string SortKey(std::string_view key) {
  std::string sort_key;
  sort_key.reserve(2 * key.size() + 1);
  ForEachElements(key, [&](const CollationElements& elements) {
    sort_key.append(reinterpret_cast<const char*>(elements.primaries), elements.primary_count);
  });
  sort_key += '\x01';
  const size_t secondaries = sort_key.size();
  ForEachElements(key, [&](const CollationElements& elements) {
    sort_key.append(reinterpret_cast<const char*>(elements.secondaries), elements.secondary_count);
  });
  if (sort_key.find_first_not_of(static_cast<char>(kCommonSecondary), secondaries) == std::string::npos) {
    sort_key.resize(secondaries);
  }
  return sort_key;
}

}  // namespace zestawnica
