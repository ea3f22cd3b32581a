#include "load/progress.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zestawnica
