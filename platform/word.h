// Word-at-a-time helpers: eight bytes of a key in one 64-bit word, the
// first byte lowest, as a little-endian processor loads them (the only
// byte order these helpers, and the scalar byte masks, are written for).
// Plain integer arithmetic otherwise.
#ifndef ZESTAWNICA_PLATFORM_WORD_H_
#define ZESTAWNICA_PLATFORM_WORD_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zestawnica {

static_assert(std::endian::native == std::endian::little,
              "the word helpers and the scalar byte masks read the first byte lowest");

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

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_WORD_H_
