#include "platform/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace zestawnica {
namespace {

// Small tables come from the heap, large ones straight from the system:
// both start as zeros, keep what is written, and move without copying.
TEST(ZeroedLargeArrayTest, ZerosEverywhereAndMoves) {
  for (const size_t count : {size_t{16}, size_t{1} << 20}) {
    ZeroedLargeArray<uint32_t> table(count);
    ASSERT_FALSE(table.empty());
    for (size_t i = 0; i < count; i += 4093) EXPECT_EQ(table[i], 0u) << i;
    EXPECT_EQ(table[count - 1], 0u);
    table[count - 1] = 7;
    ZeroedLargeArray<uint32_t> moved = std::move(table);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(moved[count - 1], 7u);
    table = std::move(moved);
    EXPECT_EQ(table[count - 1], 7u);
  }
  EXPECT_TRUE(ZeroedLargeArray<uint32_t>().empty());
}

}  // namespace
}  // namespace zestawnica
