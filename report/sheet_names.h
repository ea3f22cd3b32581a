// Names of a workbook's sheets made from texts: spreadsheets refuse a name
// that is empty, longer than 31 characters, holds one of []:*?/\ or
// begins or ends with an apostrophe, and take two names that differ only
// in letter case for the same sheet.
#ifndef ZESTAWNICA_REPORT_SHEET_NAMES_H_
#define ZESTAWNICA_REPORT_SHEET_NAMES_H_

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace zestawnica {

// The longest sheet name, in characters.
inline constexpr size_t kLongestSheetName = 31;

class SheetNames {
 public:
  // Names none yet but reserved (UTF-8), which must be valid names.
  explicit SheetNames(std::initializer_list<std::string_view> reserved);
  SheetNames(const SheetNames&) = delete;
  SheetNames& operator=(const SheetNames&) = delete;

  // A valid name for a sheet named after text (valid UTF-8), that no name
  // given or reserved before equals, letter case ignored: each character
  // that may not stand in a name (a control character too) becomes "_",
  // an empty text "Arkusz", the text is cut to 31 characters, and a name
  // already taken gets " (2)", " (3)"... behind it, cut to make room.
  std::string Name(std::string_view text);

 private:
  // Takes name for good when it is free; returns whether it was.
  bool Take(const std::string& name);

  std::set<std::string> taken_;  // case-folded
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_SHEET_NAMES_H_
