// The IDs of the main window's controls, by which its code and its tests
// find them.
#ifndef ZESTAWNICA_APP_WIN32_CONTROL_IDS_H_
#define ZESTAWNICA_APP_WIN32_CONTROL_IDS_H_

namespace zestawnica::win32 {

// In the Tab order, which is the order of creation.
enum ControlId : int {
  kParcelsLabel = 101,
  kParcelsField,
  kParcelsBrowse,
  kPointsLabel,
  kPointsField,
  kPointsBrowse,
  kStatisticsButton,
  kReadButton,
  kProgressBar,
  kAttributeList,
};

}  // namespace zestawnica::win32

#endif  // ZESTAWNICA_APP_WIN32_CONTROL_IDS_H_
