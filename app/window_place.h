// Where the window stands on the screen: its designed place, kept when the
// window fits there, and its growth after a reading, in plain pixels so
// that every window toolkit places it alike.
#ifndef ZESTAWNICA_APP_WINDOW_PLACE_H_
#define ZESTAWNICA_APP_WINDOW_PLACE_H_

namespace zestawnica {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Where the window opens: its designed place, in pixels of a 96 dpi screen.
inline constexpr ScreenPoint kDesignedPlace{582, 191};

// The top left corner for a window whose outer frame would stand at frame,
// so that all of it lies in available: frame's own corner when it fits,
// else moved the least that makes it fit; centred in available on each
// side where it is larger than available.
ScreenPoint PlaceOnScreen(const ScreenRect& frame, const ScreenRect& available);

// How much taller a reading of rows catalogue rows, each row_height high
// as the list lays it out, makes the window: a row and one pixel each.
int GrowthOfReading(int rows, int row_height);

// The outer frame of a window at frame grown by extra pixels, kept above
// the bottom of available: it moves up first, then stops growing at
// available's height (its list then scrolls).
ScreenRect GrownFrame(const ScreenRect& frame, int extra, const ScreenRect& available);

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_WINDOW_PLACE_H_
