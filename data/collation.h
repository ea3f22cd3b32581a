// The comparison of the keyed stores: ICU's collator for Polish ("pl") at
// secondary strength, over code page 1250 keys. Letter case is ignored;
// accents and Polish letters count; the blank orders before every digit.
// The same on every machine: the process locale plays no part.
#ifndef ZESTAWNICA_DATA_COLLATION_H_
#define ZESTAWNICA_DATA_COLLATION_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zestawnica {

// Word-at-a-time helpers: eight bytes of a key in one 64-bit word, the
// first byte lowest.
namespace word {

inline constexpr uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// The n < 8 bytes at p, the missing high bytes set to fill. Loads of fixed
// sizes, which may overlap: a copy of a variable size would be a library
// call, and a branch per size bit would cost more than the loads.
inline uint64_t LoadTail(const char* p, size_t n, unsigned char fill) {
  uint64_t word = 0;
  if (n >= 4) {
    uint32_t low;
    uint32_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    word = low | static_cast<uint64_t>(high) << (8 * (n - 4));
  } else if (n != 0) {
    const uint64_t middle = static_cast<unsigned char>(p[n / 2]);
    const uint64_t last = static_cast<unsigned char>(p[n - 1]);
    word = static_cast<unsigned char>(p[0]) | middle << (8 * (n / 2)) | last << (8 * (n - 1));
  }
  return word | (kOnes * fill & ~uint64_t{0} << (8 * n));
}

inline uint64_t Load(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// Whether every byte of w lies in 32 to 126.
inline bool AllPrintable(uint64_t w) {
  const uint64_t below_32 = (w - kOnes * 32) & ~w & kHighBits;
  return ((w | (w + kOnes)) & kHighBits) == 0 && below_32 == 0;
}

// w with the ASCII capitals turned into small letters; every byte of w
// must be below 128.
inline uint64_t FoldCase(uint64_t w) {
  const uint64_t at_least_a = w + kOnes * (128 - 'A');
  const uint64_t above_z = w + kOnes * (127 - 'Z');
  return w | ((at_least_a & ~above_z & kHighBits) >> 2);
}

}  // namespace word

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

// The collator's sort key of key: two keys are equal under the collation
// exactly when their sort keys are equal byte strings, and comparing sort
// keys byte for byte gives the collation order.
std::string SortKey(std::string_view key);

// Compares a and b by the collation: negative, zero or positive.
int CollationCompare(std::string_view a, std::string_view b);

}  // namespace zestawnica

#endif  // ZESTAWNICA_DATA_COLLATION_H_
