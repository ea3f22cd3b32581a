#include "app/window_place.h"

#include <algorithm>

namespace zestawnica {

namespace {

// One side of PlaceOnScreen: the start of a span of length at start, kept
// inside the span of available_length at available_start.
int PlaceOnAxis(int start, int length, int available_start, int available_length) {
  if (length > available_length) return available_start + (available_length - length) / 2;
  return std::clamp(start, available_start, available_start + available_length - length);
}

}  // namespace

ScreenPoint PlaceOnScreen(const ScreenRect& frame, const ScreenRect& available) {
  return ScreenPoint{PlaceOnAxis(frame.left, frame.width, available.left, available.width),
                     PlaceOnAxis(frame.top, frame.height, available.top, available.height)};
}

int GrowthOfReading(int rows, int row_height) { return rows * (row_height + 1); }

ScreenRect GrownFrame(const ScreenRect& frame, int extra, const ScreenRect& available) {
  ScreenRect grown = frame;
  grown.height = std::min(frame.height + extra, available.height);
  const int overflow = frame.top + grown.height - (available.top + available.height);
  if (overflow > 0) grown.top = std::max(available.top, frame.top - overflow);
  return grown;
}

}  // namespace zestawnica
