// Byte masks: a block of 16, 32 or 64 bytes read from memory at once, and
// for a byte value one bit per byte of the block that matches it, bit i
// for the block's byte i, so that a scan finds every match of a block in
// one step and walks them with the bit tricks.
//
// Two twins give the same masks: sse2 with the processor's 16-byte
// compares, scalar with plain 64-bit arithmetic on eight bytes at a time.
// ByteBlock is sse2's where the processor has SSE2 and the build keeps its
// fast paths (not ZESTAWNICA_NO_FAST_PATHS), scalar's otherwise.
#ifndef ZESTAWNICA_PLATFORM_BYTE_MASKS_H_
#define ZESTAWNICA_PLATFORM_BYTE_MASKS_H_

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/word.h"

namespace zestawnica {

// A mask of a block of kSize bytes: the low kSize bits are the bytes'.
template <size_t kSize>
using ByteMask = std::conditional_t<(kSize > 32), uint64_t, uint32_t>;

namespace byte_masks {

// Calls f(0), f(1), ... f(kCount - 1) written out one after another, and
// gives the bitwise or of what they return (0 where f only stores): a
// block's parts stay in registers only when no loop walks them, and the
// compiler does not unroll such loops by itself at every optimization
// level.
template <size_t kCount, typename F>
inline auto EachPart(F&& f) {
  return [&]<size_t... kPart>(std::index_sequence<kPart...>) {
    return (f(kPart) | ...);
  }(std::make_index_sequence<kCount>());
}

}  // namespace byte_masks

#ifdef __SSE2__
namespace sse2 {

template <size_t kSize>
class ByteBlock {
  static_assert(kSize == 16 || kSize == 32 || kSize == 64);

 public:
  using Mask = ByteMask<kSize>;

  // The kSize bytes at p, all of which must be readable; p needs no
  // alignment.
  explicit ByteBlock(const char* p) {
    byte_masks::EachPart<kParts>([&](size_t i) {
      parts_[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      return 0;
    });
  }

  // The bytes equal to c.
  Mask Equal(char c) const {
    const __m128i wanted = _mm_set1_epi8(c);
    return byte_masks::EachPart<kParts>([&](size_t i) { return Bits(_mm_cmpeq_epi8(parts_[i], wanted), i); });
  }

  // The bytes of value limit or below, read as unsigned; limit must be
  // below 128 (what the scalar twin handles).
  Mask AtMost(char limit) const {
    const __m128i most = _mm_set1_epi8(limit);
    return byte_masks::EachPart<kParts>(
        [&](size_t i) { return Bits(_mm_cmpeq_epi8(_mm_min_epu8(parts_[i], most), parts_[i]), i); });
  }

 private:
  static constexpr size_t kParts = kSize / 16;

  // The top bits of the bytes of part, placed as the block's part number i.
  static Mask Bits(__m128i part, size_t i) {
    return static_cast<Mask>(static_cast<unsigned>(_mm_movemask_epi8(part))) << (16 * i);
  }

  __m128i parts_[kParts];
};

}  // namespace sse2
#endif  // __SSE2__

namespace scalar {

template <size_t kSize>
class ByteBlock {
  static_assert(kSize == 16 || kSize == 32 || kSize == 64);

 public:
  using Mask = ByteMask<kSize>;

  // As sse2::ByteBlock.
  explicit ByteBlock(const char* p) {
    byte_masks::EachPart<kWords>([&](size_t i) {
      words_[i] = word::Load(p + 8 * i);
      return 0;
    });
  }

  Mask Equal(char c) const {
    return byte_masks::EachPart<kWords>([&](size_t i) {
      // A byte is c where it is zero after the exclusive or; adding 0x7F to
      // its low bits carries into the top bit for every byte but a zero,
      // and no byte carries into the next.
      const uint64_t differences = words_[i] ^ (word::kOnes * static_cast<unsigned char>(c));
      const uint64_t not_zero = ((differences & ~word::kHighBits) + ~word::kHighBits) | differences;
      return Bits(~not_zero & word::kHighBits, i);
    });
  }

  Mask AtMost(char limit) const {
    return byte_masks::EachPart<kWords>([&](size_t i) {
      // A byte's low bits plus 127 - limit reach the top bit where they
      // exceed limit; a byte whose own top bit is set exceeds it anyway.
      const uint64_t w = words_[i];
      const uint64_t above = ((w & ~word::kHighBits) + word::kOnes * (127 - limit)) | w;
      return Bits(~above & word::kHighBits, i);
    });
  }

 private:
  static constexpr size_t kWords = kSize / 8;

  // The top bits of the bytes of high_bits (nothing else set), gathered
  // into eight bits by one multiplication, placed as word number i.
  static Mask Bits(uint64_t high_bits, size_t i) {
    return static_cast<Mask>(((high_bits >> 7) * 0x0102040810204080ULL) >> 56) << (8 * i);
  }

  uint64_t words_[kWords];
};

}  // namespace scalar

#if defined(__SSE2__) && !defined(ZESTAWNICA_NO_FAST_PATHS)
template <size_t kSize>
using ByteBlock = sse2::ByteBlock<kSize>;
#else
template <size_t kSize>
using ByteBlock = scalar::ByteBlock<kSize>;
#endif

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_BYTE_MASKS_H_
