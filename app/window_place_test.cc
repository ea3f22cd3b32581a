#include "app/window_place.h"

#include <gtest/gtest.h>

namespace zestawnica {
namespace {

TEST(WindowPlaceTest, KeptWhereItFitsElseMovedTheLeast) {
  const ScreenRect screen{0, 0, 1024, 768};
  struct Case {
    ScreenRect frame;
    ScreenRect available;
    ScreenPoint place;
  } cases[] = {
      {{582, 191, 589, 158}, {0, 0, 1280, 1024}, {582, 191}},      // room: the designed place
      {{582, 191, 589, 158}, screen, {435, 191}},                  // off the right edge: moved left only
      {{582, 700, 589, 158}, screen, {435, 610}},                  // and off the bottom
      {{-50, -20, 200, 100}, screen, {0, 0}},                      // off the top left
      {{582, 191, 589, 158}, {1280, 0, 1024, 768}, {1280, 191}},   // a second monitor to the right
      {{100, 100, 1200, 900}, screen, {-88, -66}},                 // larger than the screen: centred
      {{582, 191, 589, 158}, {0, 30, 1024, 700}, {435, 191}},      // a taskbar on top leaves y alone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceOnScreen(c.frame, c.available), c.place)
        << c.frame.left << "," << c.frame.top << " in " << c.available.left << "," << c.available.width;
  }
}

TEST(WindowPlaceTest, ReadingGrowsARowAndAPixelEach) {
  EXPECT_EQ(GrowthOfReading(20, 13), 280);  // twenty rows at the designed font
  EXPECT_EQ(GrowthOfReading(0, 13), 0);
}

TEST(WindowPlaceTest, GrowsDownThenMovesUpThenStops) {
  const ScreenRect available{0, 0, 1024, 740};
  // Room below: only taller.
  EXPECT_EQ(GrownFrame({582, 191, 589, 158}, 280, available), (ScreenRect{582, 191, 589, 438}));
  // The bottom reached: it moves up by what would run off.
  EXPECT_EQ(GrownFrame({582, 191, 589, 438}, 280, available), (ScreenRect{582, 22, 589, 718}));
  // At the top: it stops at the available height, never above the area.
  EXPECT_EQ(GrownFrame({582, 22, 589, 718}, 280, available), (ScreenRect{582, 0, 589, 740}));
  EXPECT_EQ(GrownFrame({582, 0, 589, 740}, 280, available), (ScreenRect{582, 0, 589, 740}));
  // An area that starts lower (a taskbar on top) is kept as well.
  EXPECT_EQ(GrownFrame({0, 100, 589, 500}, 400, {0, 40, 800, 600}), (ScreenRect{0, 40, 589, 600}));
}

}  // namespace
}  // namespace zestawnica
