#include "report/workbook.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "platform/c_numeric_locale.h"
#include "platform/local_time.h"
#include "platform/temporary_files.h"
#include "report/code_columns.h"
#include "report/sheet_names.h"
#include "report/temporary_room.h"
#include "report/unfinished_report.h"
#include "report/xlsx_library.h"
#include "text/cp1250.h"
#include "text/error.h"
#include "text/pad_left.h"
#include "text/terminal_safe.h"

namespace zestawnica {

namespace {

// The limits of a sheet: its rows and columns, the characters of a cell,
// and the widest column a text is let to make (wider ones are read in the
// cell).
constexpr lxw_row_t kMostRows = LXW_ROW_MAX;
constexpr lxw_col_t kMostColumns = LXW_COL_MAX;
constexpr size_t kLongestCellText = 32767;
constexpr size_t kWidestColumn = 60;

// An attribute's chart, beneath its table with a row between: 60 pixels
// across for each code, at least the library's 480, and 1.2 times the
// library's 288 pixels high, which takes 18 rows of 20 pixels.
constexpr double kChartBaseWidth = 480;
constexpr double kChartPixelsPerCode = 60;
constexpr double kChartHeightScale = 1.2;
constexpr lxw_row_t kRowsBelowTable = 1 + 18;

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

// The library's file, made and told to the interruptions' handlers while
// this lives, so that an interruption while the library writes removes it.
class PublishedTemporaryFile {
 public:
  // Throws InOutError when the file cannot be made.
  explicit PublishedTemporaryFile(TemporaryFile& file) {
    const EndingSignalsHeld held;
    if (const int err = file.Create(); err != 0) throw InOutError::FromErrno(err);
    entry_ = PublishUnfinishedReport(file.leftovers());
  }
  PublishedTemporaryFile(const PublishedTemporaryFile&) = delete;
  PublishedTemporaryFile& operator=(const PublishedTemporaryFile&) = delete;
  ~PublishedTemporaryFile() {
    const EndingSignalsHeld held;
    WithdrawUnfinishedReport(entry_);
  }

 private:
  int entry_ = -1;
};

// Fails the workbook, where the library did not do what it was asked:
// what it did not ("zapisała komórki B3..."), with the library's reason
// where it gave one.
[[noreturn]] void LibraryFailed(const std::string& what, std::optional<lxw_error> error = std::nullopt) {
  std::string reason = "biblioteka arkuszy nie " + what;
  if (error) reason += std::string(": ") + Xlsx().lxw_strerror(*error);
  throw InOutError::Refused(reason);
}

// Returns when error tells that the library did what; fails the workbook
// otherwise.
void Check(lxw_error error, const std::string& what) {
  if (error != LXW_NO_ERROR) LibraryFailed(what, error);
}

// Returns made, unless the library made nothing (nullptr), which fails the
// workbook telling what it did not make.
template <typename T>
T* Made(T* made, const std::string& what) {
  if (made == nullptr) LibraryFailed(what);
  return made;
}

// A sheet's name as a message quotes it.
std::string Quoted(const std::string& name) { return "\xE2\x80\x9E" + name + "\xE2\x80\x9D"; }

// A column's name as spreadsheets show it: "B".
std::string ColumnName(lxw_col_t column) {
  std::string letters;
  for (uint32_t rest = column + 1u; rest > 0; rest = (rest - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
  }
  return letters;
}

// A cell's name as spreadsheets show it: "B3".
std::string CellName(lxw_row_t row, lxw_col_t column) { return ColumnName(column) + std::to_string(row + 1); }

// A sheet of the workbook being written, whose every call of the library
// is checked: a failed one fails the workbook, naming the sheet (and the
// cell).
class Sheet {
 public:
  // Adds the sheet called name (valid) to workbook.
  Sheet(lxw_workbook* workbook, const std::string& name)
      : xlsx_(Xlsx()),
        name_(name),
        sheet_(Made(xlsx_.workbook_add_worksheet(workbook, name.c_str()), "dodała arkusza " + Quoted(name))) {}

  lxw_worksheet* get() const { return sheet_; }
  const std::string& name() const { return name_; }

  void String(lxw_row_t row, lxw_col_t column, const std::string& text, lxw_format* format) const {
    CheckCell(xlsx_.worksheet_write_string(sheet_, row, column, text.c_str(), format), row, column);
  }
  void Number(lxw_row_t row, lxw_col_t column, double number, lxw_format* format) const {
    CheckCell(xlsx_.worksheet_write_number(sheet_, row, column, number, format), row, column);
  }
  void Blank(lxw_row_t row, lxw_col_t column, lxw_format* format) const {
    CheckCell(xlsx_.worksheet_write_blank(sheet_, row, column, format), row, column);
  }
  void Time(lxw_row_t row, lxw_col_t column, lxw_datetime time, lxw_format* format) const {
    CheckCell(xlsx_.worksheet_write_datetime(sheet_, row, column, &time, format), row, column);
  }

  // Returns when error tells that the library did what to this sheet.
  void Check(lxw_error error, const std::string& what) const {
    zestawnica::Check(error, what + " arkusza " + Quoted(name_));
  }

 private:
  void CheckCell(lxw_error error, lxw_row_t row, lxw_col_t column) const {
    if (error != LXW_NO_ERROR) LibraryFailed("zapisała komórki " + CellName(row, column) + " arkusza " + Quoted(name_), error);
  }

  const XlsxLibrary& xlsx_;
  std::string name_;
  lxw_worksheet* sheet_;
};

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
  void SetOn(const Sheet& sheet) const {
    const XlsxLibrary& xlsx = Xlsx();
    for (size_t column = 0; column < widths_.size(); ++column) {
      const lxw_col_t at = static_cast<lxw_col_t>(column);
      sheet.Check(xlsx.worksheet_set_column(sheet.get(), at, at, Width(column), nullptr),
                  "ustawiła szerokości kolumny " + ColumnName(at));
    }
  }
  // The pixels of all the grid's columns across, as the library counts
  // them: 7 a character and 5 more, 64 a column of the default width.
  double GridPixels() const {
    double pixels = 64.0 * (kMostColumns - widths_.size());
    for (size_t column = 0; column < widths_.size(); ++column) pixels += static_cast<int>(Width(column) * 7 + 0.5) + 5;
    return pixels;
  }

 private:
  double Width(size_t column) const { return static_cast<double>(widths_[column] + 2); }

  std::vector<size_t> widths_;
};

// The formats the sheets share.
struct Formats {
  explicit Formats(lxw_workbook* workbook)
      : header(Add(workbook)), cell(Add(workbook)), total(Add(workbook)), date(Add(workbook)) {
    const XlsxLibrary& xlsx = Xlsx();
    for (lxw_format* format : {header, cell, total}) xlsx.format_set_border(format, LXW_BORDER_THIN);
    xlsx.format_set_bold(header);
    xlsx.format_set_align(header, LXW_ALIGN_CENTER);
    xlsx.format_set_bg_color(header, 0xE7E6E6);
    xlsx.format_set_bold(total);
    xlsx.format_set_num_format(date, "yyyy-mm-dd hh:mm:ss");
  }
  static lxw_format* Add(lxw_workbook* workbook) {
    return Made(Xlsx().workbook_add_format(workbook), "utworzyła formatu komórek");
  }
  lxw_format* header;
  lxw_format* cell;
  lxw_format* total;
  lxw_format* date;
};

// An attribute's sheet as planned before anything is written: its name,
// the ticked attribute it shows (its place in the result) and its codes.
struct AttributeSheet {
  std::string name;
  size_t ticked;
  size_t codes;
};

// The sheets of the ticked attributes with a dictionary, in catalogue
// order, each named after its attribute.
std::vector<AttributeSheet> PlanAttributeSheets(const WorkbookContent& content, SheetNames& names) {
  std::vector<AttributeSheet> sheets;
  for (size_t ticked = 0; ticked < content.result.attributes.size(); ++ticked) {
    const AttributeEntry& entry = content.catalogue.entry(content.result.attributes[ticked].attribute);
    if (entry.dictionary == nullptr) continue;
    sheets.push_back({names.Name(Cp1250ToUtf8(entry.name)), ticked, static_cast<size_t>(entry.dictionary->Count())});
  }
  return sheets;
}

// Returns when every sheet fits the grid of a spreadsheet; throws
// InOutError naming the first sheet that would not, and the limit, as a
// sheet cut at the grid would lose counts without a word.
void EnsureSheetsFit(const std::vector<AttributeSheet>& sheets, size_t districts, size_t ticked) {
  for (const AttributeSheet& sheet : sheets) {
    // "obręb", the codes and "razem" across; the two header rows, the
    // districts, "gmina" and the chart down.
    const size_t most_codes = kMostColumns - 2;
    if (sheet.codes > most_codes) {
      throw InOutError::Refused("arkusz " + Quoted(sheet.name) + ": kodów jest " + std::to_string(sheet.codes) +
                                ", a w wierszu arkusza mieści się najwyżej " + std::to_string(most_codes) + " (" +
                                std::to_string(kMostColumns) + " kolumny z \xE2\x80\x9Eobręb\xE2\x80\x9D i " +
                                "\xE2\x80\x9Erazem\xE2\x80\x9D)");
    }
    const size_t below = sheet.codes > 0 ? kRowsBelowTable : 0;
    const size_t most_districts = kMostRows - 3 - below;
    if (districts > most_districts) {
      throw InOutError::Refused("arkusz " + Quoted(sheet.name) + ": obrębów jest " + std::to_string(districts) +
                                ", a w arkuszu mieści się najwyżej " + std::to_string(most_districts) + " (" +
                                std::to_string(kMostRows) + " wierszy z nagłówkiem, wierszem " +
                                "\xE2\x80\x9Egmina\xE2\x80\x9D" + (below > 0 ? " i wykresem)" : ")"));
    }
  }
  // "Informacje": a row for every ticked attribute, and at most 11 more.
  const size_t most_ticked = kMostRows - 11;
  if (ticked > most_ticked) {
    throw InOutError::Refused("arkusz " + Quoted(std::string(kInformationSheetName)) +
                              ": zaznaczonych atrybutów jest " + std::to_string(ticked) +
                              ", a w arkuszu mieści się najwyżej " + std::to_string(most_ticked));
  }
}

// The sheet of an attribute: its table and chart.
void WriteAttributeSheet(lxw_workbook* workbook, const Formats& formats, const AttributeSheet& planned,
                         const WorkbookContent& content) {
  const XlsxLibrary& xlsx = Xlsx();
  const size_t ticked = planned.ticked;
  const AttributeEntry& entry = content.catalogue.entry(content.result.attributes[ticked].attribute);
  const Sheet sheet(workbook, planned.name);
  const std::vector<CodeColumn> codes = CodeColumns(*entry.dictionary, CellText);
  const lxw_col_t total_column = static_cast<lxw_col_t>(codes.size() + 1);
  ColumnWidths widths;

  // Rows go out in order, each whole before the next (the workbook is
  // written in constant memory): the codes, then their descriptions.
  sheet.String(0, 0, "obręb", formats.header);
  widths.Fit(0, 5);
  for (size_t i = 0; i < codes.size(); ++i) {
    const lxw_col_t column = static_cast<lxw_col_t>(i + 1);
    sheet.String(0, column, codes[i].key, formats.header);
    widths.Fit(column, codes[i].key);
    widths.Fit(column, codes[i].description);
  }
  sheet.String(0, total_column, "razem", formats.header);
  widths.Fit(total_column, 5);
  sheet.Blank(1, 0, formats.header);
  for (size_t i = 0; i < codes.size(); ++i) {
    sheet.String(1, static_cast<lxw_col_t>(i + 1), codes[i].description, formats.header);
  }
  sheet.Blank(1, total_column, formats.header);

  lxw_row_t row = 2;
  std::vector<int64_t> column_sums(codes.size(), 0);
  content.districts.ForEachInOrder([&](std::string_view key, int32_t district) {
    const std::string name = CellText(Unpadded(key));
    sheet.String(row, 0, name, formats.cell);
    widths.Fit(0, name);
    int64_t row_sum = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
      const int64_t count = content.result.Count(ticked, codes[i].number, district);
      row_sum += count;
      column_sums[i] += count;
      sheet.Number(row, static_cast<lxw_col_t>(i + 1), count, formats.cell);
    }
    sheet.Number(row, total_column, row_sum, formats.cell);
    ++row;
  });
  const lxw_row_t total_row = row;
  sheet.String(total_row, 0, "gmina", formats.total);
  int64_t grand_total = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    grand_total += column_sums[i];
    const lxw_col_t column = static_cast<lxw_col_t>(i + 1);
    sheet.Number(total_row, column, column_sums[i], formats.total);
    widths.Fit(column, std::to_string(column_sums[i]).size());
  }
  sheet.Number(total_row, total_column, grand_total, formats.total);
  widths.Fit(total_column, std::to_string(grand_total).size());
  widths.SetOn(sheet);
  xlsx.worksheet_freeze_panes(sheet.get(), 2, 1);
  // Printed for the technical report: the table and its chart a page
  // wide, the codes and their descriptions atop every page.
  xlsx.worksheet_set_landscape(sheet.get());
  xlsx.worksheet_fit_to_pages(sheet.get(), 1, 0);
  sheet.Check(xlsx.worksheet_repeat_rows(sheet.get(), 0, 1), "ustawiła wierszy nagłówka na każdej stronie");

  if (codes.empty()) return;
  const std::string of_sheet = " arkusza " + Quoted(sheet.name());
  lxw_chart* chart = Made(xlsx.workbook_add_chart(workbook, LXW_CHART_COLUMN), "utworzyła wykresu" + of_sheet);
  std::string title = CellText(entry.name) + " \xE2\x80\x94 gmina";
  // The library takes a title that starts with "=" for a formula, which
  // an attribute so named would make a broken reference: a word joiner
  // ahead keeps it a text that reads the same.
  if (title.front() == '=') title.insert(0, "\xE2\x81\xA0");
  xlsx.chart_title_set_name(chart, title.c_str());
  xlsx.chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
  lxw_chart_series* series = Made(xlsx.chart_add_series(chart, nullptr, nullptr), "dodała serii wykresu" + of_sheet);
  const lxw_col_t last = static_cast<lxw_col_t>(codes.size());
  // Each bar named by its code. The library, which cannot read back a
  // sheet written in constant memory, would give the codes as numbers,
  // which readers may show as such or not at all ("0"): they are texts.
  xlsx.chart_series_set_categories(series, sheet.name().c_str(), 0, 1, 0, last);
  series->categories->has_string_cache = LXW_TRUE;
  xlsx.chart_series_set_values(series, sheet.name().c_str(), total_row, 1, total_row, last);
  xlsx.chart_series_set_name(series, "gmina");
  // A column of 60 pixels a code, but within the grid.
  lxw_chart_options placement{};
  const double width = std::min(std::max(kChartBaseWidth, kChartPixelsPerCode * static_cast<double>(codes.size())),
                                widths.GridPixels() - 64);
  placement.x_scale = width / kChartBaseWidth;
  placement.y_scale = kChartHeightScale;
  sheet.Check(xlsx.worksheet_insert_chart_opt(sheet.get(), total_row + 2, 0, chart, &placement), "wstawiła wykresu do");
}

// The sheet of the records to fix; returns how many of rows it holds.
size_t WriteFixSheet(lxw_workbook* workbook, const Formats& formats, const WorkbookContent& content,
                     const std::vector<DiagnosticRow>& rows) {
  const XlsxLibrary& xlsx = Xlsx();
  const Sheet sheet(workbook, std::string(kFixSheetName));
  const std::string headers[] = {"linia", "punkt", "atrybut", "wartość", "powód", "rekord"};
  ColumnWidths widths;
  for (lxw_col_t column = 0; column < std::size(headers); ++column) {
    sheet.String(0, column, headers[column], formats.header);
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
    sheet.Number(row, 0, static_cast<double>(diagnostic.line_number), nullptr);
    widths.Fit(0, std::to_string(diagnostic.line_number).size());
    for (lxw_col_t column = 1; column <= std::size(texts); ++column) {
      sheet.String(row, column, texts[column - 1], nullptr);
      widths.Fit(column, texts[column - 1]);
    }
  }
  widths.SetOn(sheet);
  xlsx.worksheet_freeze_panes(sheet.get(), 1, 0);
  sheet.Check(xlsx.worksheet_autofilter(sheet.get(), 0, 0, static_cast<lxw_row_t>(shown), std::size(headers) - 1),
              "założyła filtra");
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

lxw_datetime SheetTime(time_t time) {
  const tm local = LocalTimeOf(time);
  return lxw_datetime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      static_cast<double>(local.tm_sec)};
}

// The sheet that tells what was counted, from what, by what and when.
void WriteInformationSheet(lxw_workbook* workbook, const Formats& formats, const WorkbookContent& content,
                           size_t diagnostic_rows, size_t rows_shown) {
  const Sheet sheet(workbook, std::string(kInformationSheetName));
  lxw_row_t row = 0;
  ColumnWidths widths;
  auto label = [&](const std::string& text) {
    sheet.String(row, 0, text, formats.header);
    widths.Fit(0, text);
  };
  auto text = [&](const std::string& label_text, const std::string& value) {
    label(label_text);
    sheet.String(row, 1, value, formats.cell);
    widths.Fit(1, value);
    ++row;
  };
  auto number = [&](const std::string& label_text, double value) {
    label(label_text);
    sheet.Number(row, 1, value, formats.cell);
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
      sheet.Time(row, 1, SheetTime(facts.modified->tv_sec), formats.date);
      widths.Fit(1, 19);
    } else {
      sheet.String(row, 1, "nie dotyczy (nie plik zwykły)", formats.cell);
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
  sheet.Time(row, 1, SheetTime(content.facts.time), formats.date);
  widths.Fit(1, 19);
  widths.SetOn(sheet);
}

}  // namespace

void WriteWorkbook(const WorkbookContent& content, const std::vector<DiagnosticRow>& rows, ReportFile& report) {
  const XlsxLibrary& xlsx = Xlsx();
  SheetNames names({kFixSheetName, kInformationSheetName});
  const std::vector<AttributeSheet> sheets = PlanAttributeSheets(content, names);
  EnsureSheetsFit(sheets, static_cast<size_t>(content.districts.Count()), content.result.attributes.size());
  std::string temporary_folder = TemporaryFolder();
  EnsureTemporaryRoom(temporary_folder, TemporaryBytesBound(content, rows));
  TemporaryFile file;
  const PublishedTemporaryFile published(file);
  {
    // The library writes numbers as the C library formats them, which a
    // desktop's locale may give decimal commas the workbook's format has
    // no place for.
    const CNumericLocale numbers;
    // Rows go out as they are written rather than held: the list of
    // records to fix can be long.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = temporary_folder.data();
    lxw_workbook* workbook = Made(xlsx.workbook_new_opt(file.name().c_str(), &options), "utworzyła skoroszytu");
    try {
      const Formats formats(workbook);
      for (const AttributeSheet& sheet : sheets) WriteAttributeSheet(workbook, formats, sheet, content);
      const size_t shown = WriteFixSheet(workbook, formats, content, rows);
      WriteInformationSheet(workbook, formats, content, rows.size(), shown);
    } catch (...) {
      // Closing is the only way to free the workbook: it writes the file,
      // which the error leaves unused, and its own failure adds nothing.
      xlsx.workbook_close(workbook);
      throw;
    }
    Check(xlsx.workbook_close(workbook), "zapisała skoroszytu");
  }
  file.MarkWritten();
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
