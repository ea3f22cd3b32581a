// The comparison of the keyed stores: ICU's collator for Polish ("pl") at
// secondary strength, over code page 1250 keys. Letter case is ignored;
// accents and Polish letters count; the blank orders before every digit.
// The same on every machine: the process locale plays no part.
#ifndef ZESTAWNICA_DATA_COLLATION_H_
#define ZESTAWNICA_DATA_COLLATION_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zestawnica {

// Whether every byte of key is printable ASCII (32 to 126). For such keys
// the collator's equality is exactly equality after folding ASCII letter
// case, which FoldedHash and FoldedEqual compute without the collator.
inline bool IsFastKey(std::string_view key) {
  for (char c : key) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) return false;
  }
  return true;
}

inline unsigned char FoldAsciiCase(char c) {
  return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// A hash of key folded to lower ASCII case.
inline uint32_t FoldedHash(std::string_view key) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : key) hash = (hash ^ FoldAsciiCase(c)) * 0x100000001b3ULL;
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// Whether a and b are equal after folding ASCII letter case.
inline bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
  }
  return true;
}

// The collator's sort key of key: two keys are equal under the collation
// exactly when their sort keys are equal byte strings, and comparing sort
// keys byte for byte gives the collation order.
std::string SortKey(std::string_view key);

// Compares a and b by the collation: negative, zero or positive.
int CollationCompare(std::string_view a, std::string_view b);

}  // namespace zestawnica

#endif  // ZESTAWNICA_DATA_COLLATION_H_
