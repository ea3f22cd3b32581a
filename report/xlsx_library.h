// The functions of libxlsxwriter that workbooks are written with, reached
// through a table: a program that links the library fills it from its own
// links; the command-line tool, most of whose runs write no workbook,
// loads the library only when one is written, and starts without it.
#ifndef ZESTAWNICA_REPORT_XLSX_LIBRARY_H_
#define ZESTAWNICA_REPORT_XLSX_LIBRARY_H_

#include <xlsxwriter.h>

namespace zestawnica {

// Every function of the library that the workbook calls.
#define ZESTAWNICA_XLSX_FUNCTIONS(X)                                                                     \
  X(workbook_new_opt) X(workbook_add_format) X(workbook_add_worksheet) X(workbook_add_chart)             \
  X(workbook_close) X(format_set_border) X(format_set_bold) X(format_set_align) X(format_set_bg_color)   \
  X(format_set_num_format) X(worksheet_write_string) X(worksheet_write_number) X(worksheet_write_blank)  \
  X(worksheet_write_datetime) X(worksheet_set_column) X(worksheet_freeze_panes) X(worksheet_autofilter)  \
  X(worksheet_set_landscape) X(worksheet_fit_to_pages) X(worksheet_repeat_rows)                         \
  X(worksheet_insert_chart_opt) X(chart_add_series) X(chart_title_set_name) X(chart_legend_set_position) \
  X(chart_series_set_categories) X(chart_series_set_values) X(chart_series_set_name) X(lxw_strerror)

// The table: a member of the library's own name and type for each function.
struct XlsxLibrary {
#define ZESTAWNICA_XLSX_MEMBER(name) decltype(&::name) name;
  ZESTAWNICA_XLSX_FUNCTIONS(ZESTAWNICA_XLSX_MEMBER)
#undef ZESTAWNICA_XLSX_MEMBER
};

// The library's functions, every member set: ProgramXlsx(), unless an
// XlsxReplacement lives. Throws as ProgramXlsx does.
const XlsxLibrary& Xlsx();

// The library's own functions. Defined by one of xlsx_library_linked.cc
// and xlsx_library_loaded.cc, whichever the program is built with; the
// second loads the library at the first call and throws InOutError when it
// is not installed (a later call tries again).
const XlsxLibrary& ProgramXlsx();

// While it lives, Xlsx() returns replacement (which must outlive it), so
// that a test can make a call of the library fail. One at a time.
class XlsxReplacement {
 public:
  explicit XlsxReplacement(const XlsxLibrary& replacement);
  XlsxReplacement(const XlsxReplacement&) = delete;
  XlsxReplacement& operator=(const XlsxReplacement&) = delete;
  ~XlsxReplacement();
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_XLSX_LIBRARY_H_
