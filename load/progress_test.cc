#include "load/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "test_support.h"

namespace zestawnica {
namespace {

TEST(ProgressTest, PassesOnVisibleStepsOnly) {
  testing::RecordingFrontEnd bar;
  Progress progress(&bar);
  progress.Show();
  progress.SetMinimum(0);
  progress.SetMaximum(1000000);
  for (int64_t p = 0; p < 1000000; ++p) progress.SetPosition(p);
  EXPECT_TRUE(bar.progress_shown);
  EXPECT_EQ(bar.progress_maximum, 1000000);
  EXPECT_EQ(bar.positions.size(), 1000u);
  EXPECT_EQ(bar.positions.front(), 0);
  EXPECT_EQ(bar.positions.back(), 999000);

  // A new range shows the next position at once, and a small one every move.
  progress.SetMaximum(10);
  progress.SetPosition(3);
  progress.SetPosition(4);
  progress.SetPosition(2);
  EXPECT_EQ(std::vector<int32_t>(bar.positions.end() - 3, bar.positions.end()),
            (std::vector<int32_t>{3, 4, 2}));
}

// A file of some GiB: the bar, of 32 bits, shows the same share of the
// range at every position, and a small range after it is shown as it is.
TEST(ProgressTest, ScalesARangeWiderThanTheBar) {
  testing::RecordingFrontEnd bar;
  Progress progress(&bar);
  const int64_t size = int64_t{6} << 30;
  progress.SetMinimum(0);
  progress.SetMaximum(size);
  EXPECT_EQ(bar.progress_minimum, 0);
  EXPECT_GT(bar.progress_maximum, std::numeric_limits<int32_t>::max() / 2);
  const int64_t step = size / 4000;
  for (int64_t p = 0; p <= size; p += step) progress.SetPosition(p);
  // About a thousand steps, the last within a thousandth of the end.
  EXPECT_GE(bar.positions.size(), 700u);
  EXPECT_LE(bar.positions.size(), 1001u);
  EXPECT_TRUE(std::is_sorted(bar.positions.begin(), bar.positions.end()));
  EXPECT_LE(bar.positions.back(), bar.progress_maximum);
  EXPECT_GE(bar.positions.back(), bar.progress_maximum - bar.progress_maximum / 1000);
  progress.SetPosition(size / 2);
  EXPECT_EQ(bar.positions.back(), bar.progress_maximum / 2);

  progress.SetMinimum(-size);
  EXPECT_GE(bar.progress_minimum, -std::numeric_limits<int32_t>::max());
  EXPECT_EQ(bar.progress_minimum, -bar.progress_maximum);

  progress.SetMinimum(0);
  progress.SetMaximum(10);
  progress.SetPosition(3);
  EXPECT_EQ(bar.progress_minimum, 0);
  EXPECT_EQ(bar.progress_maximum, 10);
  EXPECT_EQ(bar.positions.back(), 3);
}

}  // namespace
}  // namespace zestawnica
