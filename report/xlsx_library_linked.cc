// The table of a program linked with libxlsxwriter.
#include "report/xlsx_library.h"

namespace zestawnica {

const XlsxLibrary& ProgramXlsx() {
#define ZESTAWNICA_XLSX_LINKED(name) &::name,
  static constexpr XlsxLibrary kLinked{ZESTAWNICA_XLSX_FUNCTIONS(ZESTAWNICA_XLSX_LINKED)};
#undef ZESTAWNICA_XLSX_LINKED
  return kLinked;
}

}  // namespace zestawnica
