#include "report/workbook.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/temporary_files.h"
#include "report/code_columns.h"
#include "report/sheet_names.h"
#include "report/temporary_room.h"
#include "report/xlsx_library.h"
#include "text/cp1250.h"
#include "text/error.h"
#include "text/pad_left.h"
#include "text/terminal_safe.h"

namespace zestawnica {

namespace {

// The limits of a sheet: its rows, the characters of a cell, and the widest
// column a text is let to make (wider ones are read in the cell).
constexpr lxw_row_t kMostRows = LXW_ROW_MAX;
constexpr size_t kLongestCellText = 32767;
constexpr size_t kWidestColumn = 60;

// Writes into report the bytes of file, which the library wrote the
// workbook into by its name: the library takes only names, and the
// report's place obeys rules of its own (ReportFile). Throws InOutError.
void CopyTo(const TemporaryFile& file, ReportFile& report) {
  std::string block(1 << 16, '\0');
  for (uint64_t at = 0;;) {
    size_t got = 0;
    if (const int err = file.ReadAt(at, block.data(), block.size(), &got); err != 0) throw InOutError::FromErrno(err);
    if (got == 0) return;
    report.WriteBytes(std::string_view(block.data(), got));
    at += got;
  }
}

// The error of a library call that failed: the system's reason where it
// left one.
[[noreturn]] void Failed(int err) { throw InOutError::FromErrno(err != 0 ? err : EIO); }

// The part of a text that a cell holds.
std::string_view InCell(std::string_view text) { return text.substr(0, kLongestCellText); }

// The rows of the sheet "Do poprawy" below its header: as many of rows as
// a sheet holds.
size_t FixRowsShown(const std::vector<DiagnosticRow>& rows) { return std::min<size_t>(rows.size(), kMostRows - 1); }

// Text of the files (code page 1250) as a cell's text, cut to what a cell
// holds.
std::string CellText(std::string_view cp1250) { return Cp1250ToUtf8(InCell(cp1250)); }

size_t Characters(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(),
                                           [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The widths of a sheet's columns, grown to the texts put in them.
class ColumnWidths {
 public:
  void Fit(lxw_col_t column, size_t characters) {
    if (widths_.size() <= column) widths_.resize(column + 1, 0);
    widths_[column] = std::max(widths_[column], std::min(characters, kWidestColumn));
  }
  void Fit(lxw_col_t column, const std::string& utf8) { Fit(column, Characters(utf8)); }
  void SetOn(lxw_worksheet* sheet) const {
    const XlsxLibrary& xlsx = Xlsx();
    for (size_t column = 0; column < widths_.size(); ++column) {
      xlsx.worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                                static_cast<double>(widths_[column] + 2), nullptr);
    }
  }

 private:
  std::vector<size_t> widths_;
};

// The formats the sheets share.
struct Formats {
  Formats(const XlsxLibrary& xlsx, lxw_workbook* workbook)
      : header(xlsx.workbook_add_format(workbook)),
        cell(xlsx.workbook_add_format(workbook)),
        total(xlsx.workbook_add_format(workbook)),
        date(xlsx.workbook_add_format(workbook)) {
    for (lxw_format* format : {header, cell, total}) xlsx.format_set_border(format, LXW_BORDER_THIN);
    xlsx.format_set_bold(header);
    xlsx.format_set_align(header, LXW_ALIGN_CENTER);
    xlsx.format_set_bg_color(header, 0xE7E6E6);
    xlsx.format_set_bold(total);
    xlsx.format_set_num_format(date, "yyyy-mm-dd hh:mm:ss");
  }
  lxw_format* header;
  lxw_format* cell;
  lxw_format* total;
  lxw_format* date;
};

// The sheet of the ticked attribute numbered ticked: its table and chart.
void WriteAttributeSheet(lxw_workbook* workbook, const Formats& formats, const std::string& sheet_name,
                         const WorkbookContent& content, size_t ticked) {
  const XlsxLibrary& xlsx = Xlsx();
  const AttributeEntry& entry = content.catalogue.entry(content.result.attributes[ticked].attribute);
  lxw_worksheet* sheet = xlsx.workbook_add_worksheet(workbook, sheet_name.c_str());
  if (sheet == nullptr) Failed(errno);
  const std::vector<CodeColumn> codes = CodeColumns(*entry.dictionary, CellText);
  const lxw_col_t total_column = static_cast<lxw_col_t>(codes.size() + 1);
  ColumnWidths widths;

  // Rows go out in order, each whole before the next (the workbook is
  // written in constant memory): the codes, then their descriptions.
  xlsx.worksheet_write_string(sheet, 0, 0, "obręb", formats.header);
  widths.Fit(0, 5);
  for (size_t i = 0; i < codes.size(); ++i) {
    const lxw_col_t column = static_cast<lxw_col_t>(i + 1);
    xlsx.worksheet_write_string(sheet, 0, column, codes[i].key.c_str(), formats.header);
    widths.Fit(column, codes[i].key);
    widths.Fit(column, codes[i].description);
  }
  xlsx.worksheet_write_string(sheet, 0, total_column, "razem", formats.header);
  widths.Fit(total_column, 5);
  xlsx.worksheet_write_blank(sheet, 1, 0, formats.header);
  for (size_t i = 0; i < codes.size(); ++i) {
    xlsx.worksheet_write_string(sheet, 1, static_cast<lxw_col_t>(i + 1), codes[i].description.c_str(),
                                formats.header);
  }
  xlsx.worksheet_write_blank(sheet, 1, total_column, formats.header);

  lxw_row_t row = 2;
  std::vector<int64_t> column_sums(codes.size(), 0);
  content.districts.ForEachInOrder([&](std::string_view key, int32_t district) {
    const std::string name = CellText(Unpadded(key));
    xlsx.worksheet_write_string(sheet, row, 0, name.c_str(), formats.cell);
    widths.Fit(0, name);
    int64_t row_sum = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
      const int64_t count = content.result.Count(ticked, codes[i].number, district);
      row_sum += count;
      column_sums[i] += count;
      xlsx.worksheet_write_number(sheet, row, static_cast<lxw_col_t>(i + 1), count, formats.cell);
    }
    xlsx.worksheet_write_number(sheet, row, total_column, row_sum, formats.cell);
    ++row;
  });
  const lxw_row_t total_row = row;
  xlsx.worksheet_write_string(sheet, total_row, 0, "gmina", formats.total);
  int64_t grand_total = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    grand_total += column_sums[i];
    const lxw_col_t column = static_cast<lxw_col_t>(i + 1);
    xlsx.worksheet_write_number(sheet, total_row, column, column_sums[i], formats.total);
    widths.Fit(column, std::to_string(column_sums[i]).size());
  }
  xlsx.worksheet_write_number(sheet, total_row, total_column, grand_total, formats.total);
  widths.Fit(total_column, std::to_string(grand_total).size());
  widths.SetOn(sheet);
  xlsx.worksheet_freeze_panes(sheet, 2, 1);
  // Printed for the technical report: the table and its chart a page wide.
  xlsx.worksheet_set_landscape(sheet);
  xlsx.worksheet_fit_to_pages(sheet, 1, 0);

  if (codes.empty()) return;
  lxw_chart* chart = xlsx.workbook_add_chart(workbook, LXW_CHART_COLUMN);
  if (chart == nullptr) Failed(errno);
  const std::string title = CellText(entry.name) + " \xE2\x80\x94 gmina";
  xlsx.chart_title_set_name(chart, title.c_str());
  xlsx.chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
  lxw_chart_series* series = xlsx.chart_add_series(chart, nullptr, nullptr);
  if (series == nullptr) Failed(errno);
  const lxw_col_t last = static_cast<lxw_col_t>(codes.size());
  xlsx.chart_series_set_categories(series, sheet_name.c_str(), 1, 1, 1, last);
  xlsx.chart_series_set_values(series, sheet_name.c_str(), total_row, 1, total_row, last);
  xlsx.chart_series_set_name(series, "gmina");
  lxw_chart_options placement{};
  placement.x_scale = std::max(1.0, static_cast<double>(codes.size()) / 8);
  placement.y_scale = 1.2;
  xlsx.worksheet_insert_chart_opt(sheet, total_row + 2, 0, chart, &placement);
}

// The sheet of the records to fix; returns how many of rows it holds.
size_t WriteFixSheet(lxw_workbook* workbook, const Formats& formats, const WorkbookContent& content,
                     const std::vector<DiagnosticRow>& rows) {
  const XlsxLibrary& xlsx = Xlsx();
  lxw_worksheet* sheet = xlsx.workbook_add_worksheet(workbook, std::string(kFixSheetName).c_str());
  if (sheet == nullptr) Failed(errno);
  const char* const headers[] = {"linia", "punkt", "atrybut", "wartość", "powód", "rekord"};
  ColumnWidths widths;
  for (lxw_col_t column = 0; column < std::size(headers); ++column) {
    xlsx.worksheet_write_string(sheet, 0, column, headers[column], formats.header);
    widths.Fit(column, Characters(headers[column]) + 2);  // room for the filter's button
  }
  const size_t shown = FixRowsShown(rows);
  for (size_t i = 0; i < shown; ++i) {
    const DiagnosticRow& diagnostic = rows[i];
    const lxw_row_t row = static_cast<lxw_row_t>(i + 1);
    const int32_t attribute = diagnostic.diagnostic.attribute;
    const std::string texts[] = {
        CellText(diagnostic.point),
        attribute == DiagnosticLine::kNoParcel ? std::string() : CellText(content.catalogue.entry(attribute).name),
        CellText(diagnostic.value),
        CellText(ReasonOf(diagnostic.diagnostic)),
        CellText(diagnostic.diagnostic.record),
    };
    xlsx.worksheet_write_number(sheet, row, 0, static_cast<double>(diagnostic.line_number), nullptr);
    widths.Fit(0, std::to_string(diagnostic.line_number).size());
    for (lxw_col_t column = 1; column <= std::size(texts); ++column) {
      xlsx.worksheet_write_string(sheet, row, column, texts[column - 1].c_str(), nullptr);
      widths.Fit(column, texts[column - 1]);
    }
  }
  widths.SetOn(sheet);
  xlsx.worksheet_freeze_panes(sheet, 1, 0);
  xlsx.worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(shown), std::size(headers) - 1);
  return shown;
}

// The library writes every part of the workbook into a temporary file
// first and packs it from there, without checking these writes: on a full
// disk it packs parts cut short or empty and reports success. So the room
// is ensured beforehand, for a bound of what these files hold: every
// sheet's rows, kept to the end, and each part once more while it is
// packed.
constexpr uint64_t kCellMarkup = 96;          // a cell's tags, reference, style and a number
constexpr uint64_t kRowMarkup = 128;          // a row's tags, number and spans
constexpr uint64_t kChartMarkup = 16 << 10;   // a chart and its drawing, besides their codes
constexpr uint64_t kFixedParts = 1 << 20;     // styles, theme, relations, properties, sheet heads

// The most bytes of XML that text from the files (code page 1250) takes in
// a cell, cut as CellText cuts it: a letter beyond ASCII up to three bytes
// of UTF-8, a control byte seven ("_x0001_"), "&", "<" and ">" their
// entities.
uint64_t XmlBytes(std::string_view cp1250) {
  uint64_t bytes = 0;
  for (const unsigned char c : InCell(cp1250)) {
    bytes += c < 0x20 ? 7 : c >= 0x80 ? 3 : c == '&' ? 5 : (c == '<' || c == '>') ? 4 : 1;
  }
  return bytes;
}

uint64_t TemporaryBytesBound(const WorkbookContent& content, const std::vector<DiagnosticRow>& rows) {
  uint64_t districts = 0;
  uint64_t district_text = 0;
  content.districts.ForEachInOrder([&](std::string_view key, int32_t) {
    ++districts;
    district_text += XmlBytes(key);
  });
  uint64_t sheets = 0;
  uint64_t attribute_names = 0;
  for (const AttributeCounts& attribute : content.result.attributes) {
    const AttributeEntry& entry = content.catalogue.entry(attribute.attribute);
    attribute_names += XmlBytes(entry.name);
    if (entry.dictionary == nullptr) continue;
    uint64_t codes = 0;
    uint64_t code_text = 0;
    entry.dictionary->ForEachNumberedInOrder([&](std::string_view key, int32_t, const std::string& description) {
      ++codes;
      code_text += XmlBytes(key) + XmlBytes(description);
    });
    // The table's rows (two of headers, the districts, "gmina"), and the
    // chart, titled with the attribute's name, which holds the codes'
    // descriptions and sums again.
    sheets += (districts + 3) * (kRowMarkup + (codes + 2) * kCellMarkup) + district_text + code_text;
    sheets += kChartMarkup + XmlBytes(entry.name) + codes * kCellMarkup + code_text;
  }
  const size_t shown = FixRowsShown(rows);
  sheets += (shown + 1) * (kRowMarkup + 6 * kCellMarkup);
  for (size_t i = 0; i < shown; ++i) {
    const DiagnosticRow& row = rows[i];
    const int32_t attribute = row.diagnostic.attribute;
    sheets += XmlBytes(row.point) + XmlBytes(row.value) + XmlBytes(row.diagnostic.record) +
              XmlBytes(ReasonOf(row.diagnostic)) +
              (attribute == DiagnosticLine::kNoParcel ? 0 : XmlBytes(content.catalogue.entry(attribute).name));
  }
  // "Informacje": a row for each ticked attribute and at most 16 more, the
  // files' names shown escaped, up to four characters a byte.
  sheets += (16 + content.result.attributes.size()) * (kRowMarkup + 2 * kCellMarkup) + attribute_names +
            4 * 7 * (content.facts.parcels.name.size() + content.facts.points.name.size() + content.facts.program.size());
  return 2 * sheets + kFixedParts;
}

lxw_datetime LocalTime(time_t time) {
  tm local{};
  ::localtime_r(&time, &local);
  return lxw_datetime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      static_cast<double>(local.tm_sec)};
}

// The sheet that tells what was counted, from what, by what and when.
void WriteInformationSheet(lxw_workbook* workbook, const Formats& formats, const WorkbookContent& content,
                           size_t diagnostic_rows, size_t rows_shown) {
  const XlsxLibrary& xlsx = Xlsx();
  lxw_worksheet* sheet = xlsx.workbook_add_worksheet(workbook, std::string(kInformationSheetName).c_str());
  if (sheet == nullptr) Failed(errno);
  lxw_row_t row = 0;
  ColumnWidths widths;
  auto label = [&](const std::string& text) {
    xlsx.worksheet_write_string(sheet, row, 0, text.c_str(), formats.header);
    widths.Fit(0, text);
  };
  auto text = [&](const std::string& label_text, const std::string& value) {
    label(label_text);
    xlsx.worksheet_write_string(sheet, row, 1, value.c_str(), formats.cell);
    widths.Fit(1, value);
    ++row;
  };
  auto number = [&](const std::string& label_text, double value) {
    label(label_text);
    xlsx.worksheet_write_number(sheet, row, 1, value, formats.cell);
    widths.Fit(1, 12);
    ++row;
  };
  auto input = [&](const std::string& what, const InputFacts& facts) {
    // A name from the command line need not be UTF-8: it is shown escaped
    // where it is not.
    text("plik " + what, TerminalSafe(facts.name));
    number("rozmiar pliku " + what + " (bajty)", static_cast<double>(facts.size));
    label("plik " + what + " zmieniony");
    if (facts.modified) {
      lxw_datetime when = LocalTime(facts.modified->tv_sec);
      xlsx.worksheet_write_datetime(sheet, row, 1, &when, formats.date);
      widths.Fit(1, 19);
    } else {
      xlsx.worksheet_write_string(sheet, row, 1, "nie dotyczy (nie plik zwykły)", formats.cell);
    }
    ++row;
  };
  input("działek", content.facts.parcels);
  input("punktów", content.facts.points);
  for (const AttributeCounts& attribute : content.result.attributes) {
    text("atrybut zaznaczony", CellText(content.catalogue.entry(attribute.attribute).name));
  }
  number("rekordy punktów policzone", static_cast<double>(content.result.records));
  number("wiersze do poprawy", static_cast<double>(diagnostic_rows));
  if (rows_shown < diagnostic_rows) {
    text("uwaga", "arkusz \xE2\x80\x9E" + std::string(kFixSheetName) + "\xE2\x80\x9D mieści pierwsze " +
                      std::to_string(rows_shown) + " wierszy; wszystkie zapisuje lista rekordów do poprawy");
  }
  text("program", content.facts.program);
  label("czas obliczenia");
  lxw_datetime when = LocalTime(content.facts.time);
  xlsx.worksheet_write_datetime(sheet, row, 1, &when, formats.date);
  widths.Fit(1, 19);
  widths.SetOn(sheet);
}

}  // namespace

void WriteWorkbook(const WorkbookContent& content, const std::vector<DiagnosticRow>& rows, ReportFile& report) {
  const XlsxLibrary& xlsx = Xlsx();
  std::string temporary_folder = TemporaryFolder();
  EnsureTemporaryRoom(temporary_folder, TemporaryBytesBound(content, rows));
  TemporaryFile file;
  if (const int err = file.Create(); err != 0) throw InOutError::FromErrno(err);
  // Rows go out as they are written rather than held: the list of records
  // to fix can be long.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = temporary_folder.data();
  errno = 0;
  lxw_workbook* workbook = xlsx.workbook_new_opt(file.name().c_str(), &options);
  if (workbook == nullptr) Failed(errno);
  try {
    const Formats formats(xlsx, workbook);
    SheetNames names({kFixSheetName, kInformationSheetName});
    for (size_t ticked = 0; ticked < content.result.attributes.size(); ++ticked) {
      const AttributeEntry& entry = content.catalogue.entry(content.result.attributes[ticked].attribute);
      if (entry.dictionary == nullptr) continue;
      WriteAttributeSheet(workbook, formats, names.Name(Cp1250ToUtf8(entry.name)), content, ticked);
    }
    const size_t shown = WriteFixSheet(workbook, formats, content, rows);
    WriteInformationSheet(workbook, formats, content, rows.size(), shown);
  } catch (...) {
    // Closing is the only way to free the workbook: it writes the file,
    // which the error leaves unused.
    xlsx.workbook_close(workbook);
    throw;
  }
  errno = 0;
  if (xlsx.workbook_close(workbook) != LXW_NO_ERROR) Failed(errno);
  CopyTo(file, report);
}

void SaveWorkbook(const WorkbookContent& content, const std::string& path) {
  const std::vector<DiagnosticRow> rows = ListDiagnostics(content.point_lines, content.catalogue, content.result);
  ReportFile report;
  report.Open(path);
  WriteWorkbook(content, rows, report);
  report.Close();
}

}  // namespace zestawnica
