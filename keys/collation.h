// The comparison of the keyed stores: ICU's collator for Polish ("pl") at
// secondary strength, over code page 1250 keys, from a table of its weights
// for the 256 bytes (keys/collation_table.inc). Letter case is ignored;
// accents and Polish letters count; the blank orders before every digit.
// The same on every machine: neither ICU nor the process locale plays a
// part at run time.
#ifndef ZESTAWNICA_KEYS_COLLATION_H_
#define ZESTAWNICA_KEYS_COLLATION_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/word.h"

namespace zestawnica {

// A printable ASCII key (bytes 32 to 126) in the form the keyed stores
// find it by. For such keys the collator's equality is exactly equality
// after folding ASCII letter case, which this form and FoldedEqual compute
// without the collator.
struct FastKey {
  // The first eight bytes folded to lower case, zeros behind a shorter key.
  // Printable keys hold no zero byte, so for keys of up to seven bytes equal
  // words mean equal keys.
  uint64_t first;
  uint32_t hash;  // of the whole key folded to lower case
};

// Whether every byte of key is printable ASCII; if so, stores its fast form
// in *fast.
inline bool MakeFastKey(std::string_view key, FastKey* fast) {
  const char* p = key.data();
  size_t n = key.size();
  uint64_t h = key.size() * 0x9E3779B97F4A7C15ULL;
  fast->first = 0;
  bool first = true;
  for (; n >= 8; p += 8, n -= 8) {
    const uint64_t w = word::Load(p);
    if (!word::AllPrintable(w)) return false;
    const uint64_t folded = word::FoldCase(w);
    if (first) fast->first = folded;
    first = false;
    h = (h ^ folded) * 0xFF51AFD7ED558CCDULL;
  }
  if (n != 0) {
    const uint64_t w = word::LoadTail(p, n, ' ');
    if (!word::AllPrintable(w)) return false;
    // The blanks that filled the check become zeros again.
    const uint64_t folded = word::FoldCase(w) & (~0ULL >> (64 - 8 * n));
    if (first) fast->first = folded;
    h = (h ^ folded) * 0xFF51AFD7ED558CCDULL;
  }
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ULL;
  h ^= h >> 29;
  fast->hash = static_cast<uint32_t>(h);
  return true;
}

// Whether two printable ASCII keys are equal after folding letter case.
inline bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  size_t n = a.size();
  // Keys mostly meet in the same letter case: compare the bytes first.
  for (; n >= 8; p += 8, q += 8, n -= 8) {
    const uint64_t x = word::Load(p);
    const uint64_t y = word::Load(q);
    if (x != y && word::FoldCase(x) != word::FoldCase(y)) return false;
  }
  if (n == 0) return true;
  const uint64_t x = word::LoadTail(p, n, 0);
  const uint64_t y = word::LoadTail(q, n, 0);
  return x == y || word::FoldCase(x) == word::FoldCase(y);
}

// The sort key of key: two keys are equal under the collation exactly when
// their sort keys are equal byte strings, and comparing sort keys byte for
// byte gives the collation order. (Not ICU's own sort key bytes.)
std::string SortKey(std::string_view key);

}  // namespace zestawnica

#endif  // ZESTAWNICA_KEYS_COLLATION_H_
