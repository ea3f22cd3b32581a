#include "platform/word.h"

#include <gtest/gtest.h>

#include <string>

namespace zestawnica {
namespace {

// The bytes of a short text in one word, first byte lowest, the rest
// filled: every size, for texts that end anywhere in a buffer.
TEST(WordTest, LoadTailTakesEveryShortSize) {
  const std::string bytes = "\x01\x80" "23456789\xFF";
  for (size_t start = 0; start + 8 <= bytes.size(); ++start) {
    for (size_t n = 0; n < 8; ++n) {
      for (const unsigned char fill : {0x00, 0x20, 0xFF}) {
        uint64_t expected = 0;
        for (size_t i = 0; i < 8; ++i) {
          const unsigned char byte = i < n ? static_cast<unsigned char>(bytes[start + i]) : fill;
          expected |= static_cast<uint64_t>(byte) << (8 * i);
        }
        EXPECT_EQ(word::LoadTail(bytes.data() + start, n, fill), expected) << start << " " << n;
      }
    }
  }
}

}  // namespace
}  // namespace zestawnica
