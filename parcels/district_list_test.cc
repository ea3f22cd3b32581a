/*
 * Runs the list and a std::vector through the same appends and insertion, then checks that copies,
 * moves and comparisons keep the values.
 */
#include "parcels/district_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zestawnica {
namespace {

std::vector<int32_t> Values(const DistrictList& list) { return std::vector<int32_t>(list.begin(), list.end()); }

// Every operation, on both sides of the size held inside the object.
TEST(DistrictListTest, BehavesLikeAVectorInsideAndOnTheHeap) {
  // At 3 the insertion fills the inline room exactly; at 4 it forces the move to the heap. At 5
  // and 9 the appends themselves outgrow capacities 4 and 8.
  for (int32_t count : {0, 1, 3, 4, 5, 9, 1000}) {
    SCOPED_TRACE(count);
    DistrictList list;
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < count; ++i) {
      list.push_back(2 * i);
      expected.push_back(2 * i);
    }
    EXPECT_EQ(Values(list), expected);
    if (count > 0) EXPECT_EQ(list.back(), expected.back());

    // Ascending insertion, as the parcels reader does it.
    list.insert(std::lower_bound(list.begin(), list.end(), 3), 3);
    expected.insert(std::lower_bound(expected.begin(), expected.end(), 3), 3);
    EXPECT_EQ(Values(list), expected);

    DistrictList copy = list;
    DistrictList assigned;
    assigned = copy;
    EXPECT_TRUE(copy == list && assigned == list);
    DistrictList moved = std::move(copy);
    EXPECT_EQ(Values(moved), expected);
    EXPECT_TRUE(copy.empty());
    moved = std::move(assigned);
    EXPECT_EQ(Values(moved), expected);
    // Copy assignment to itself must return early, or it would zero the size it copies from.
    moved = moved;
    EXPECT_EQ(Values(moved), expected);
  }
  // One list is a prefix of the other, so only the sizes differ.
  EXPECT_FALSE((DistrictList{1, 2}) == (DistrictList{1, 2, 3}));
  EXPECT_FALSE((DistrictList{1, 2}) == (DistrictList{1, 3}));
}

}  // namespace
}  // namespace zestawnica
