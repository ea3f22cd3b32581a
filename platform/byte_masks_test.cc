#include "platform/byte_masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace zestawnica {
namespace {

// The masks byte by byte, as the twins must give them.
template <size_t kSize>
ByteMask<kSize> ReferenceMask(const char* p, bool (*matches)(unsigned char byte, unsigned char c),
                              unsigned char c) {
  ByteMask<kSize> mask = 0;
  for (size_t i = 0; i < kSize; ++i) {
    if (matches(static_cast<unsigned char>(p[i]), c)) mask |= ByteMask<kSize>{1} << i;
  }
  return mask;
}
bool IsEqual(unsigned char byte, unsigned char c) { return byte == c; }
bool IsAtMost(unsigned char byte, unsigned char limit) { return byte <= limit; }

// Blocks of bytes drawn mostly from the values where the arithmetic of the
// scalar twin turns (0, the line breaks, 127, 128, 255, the neighbours of
// the byte looked for), at offsets that are not aligned.
std::string RandomBytes(std::mt19937& random, size_t size) {
  static constexpr unsigned char kEdges[] = {0, 1, '\n', '\r', 14, ' ', '"', ',', 126, 127, 128, 129, 254, 255};
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    const unsigned pick = random() % 32;
    byte = static_cast<char>(pick < std::size(kEdges) ? kEdges[pick] : random() % 256);
  }
  return bytes;
}

template <template <size_t> class Block, size_t kSize>
void ExpectReferenceMasks(const char* how, const char* p) {
  const Block<kSize> block(p);
  for (int c = 0; c < 256; ++c) {
    ASSERT_EQ(block.Equal(static_cast<char>(c)), ReferenceMask<kSize>(p, IsEqual, c))
        << how << " " << kSize << " bytes, equal to " << c;
  }
  for (int limit = 0; limit < 128; ++limit) {
    ASSERT_EQ(block.AtMost(static_cast<char>(limit)), ReferenceMask<kSize>(p, IsAtMost, limit))
        << how << " " << kSize << " bytes, at most " << limit;
  }
}

// Both twins, and so the one in use, give every block the masks read byte
// by byte: every byte value looked for, every limit.
template <size_t kSize>
void ExpectBothTwinsExact() {
  std::mt19937 random(kSize);
  for (int round = 0; round < 200; ++round) {
    const std::string bytes = RandomBytes(random, kSize + 1);
    const char* const unaligned = bytes.data() + 1;
    ExpectReferenceMasks<scalar::ByteBlock, kSize>("scalar", unaligned);
#ifdef __SSE2__
    ExpectReferenceMasks<sse2::ByteBlock, kSize>("sse2", unaligned);
#endif
  }
}

TEST(ByteMasksTest, BothTwinsGiveTheMasksOfEveryByte) {
  ExpectBothTwinsExact<16>();
  ExpectBothTwinsExact<32>();
  ExpectBothTwinsExact<64>();
}

}  // namespace
}  // namespace zestawnica
