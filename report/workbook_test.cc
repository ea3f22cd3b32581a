#include "report/workbook.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <ctime>
#include <string>
#include <vector>

#include "report/xlsx_library.h"
#include "test_support.h"
#include "text/error.h"

namespace zestawnica {
namespace {

// A workbook of districts and ticked attributes built by hand, saved over
// an earlier file.
class WorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::WriteWholeFile(path, "earlier workbook"); }

  // Adds districts named "1", "2"... up to count.
  void AddDistricts(int32_t count) {
    for (int32_t district = 0; district < count; ++district) districts.Add(std::to_string(district + 1), district);
    result.district_count = districts.Count();
  }

  // Adds a ticked attribute of codes "0", "1"..., up to count, described
  // "kod 0"..., each counted once in the first district.
  void AddCodes(const std::string& name, size_t count) {
    std::vector<std::pair<std::string, std::string>> codes;
    std::vector<int64_t> counts;
    for (size_t code = 0; code < count; ++code) {
      codes.emplace_back(std::to_string(code), "kod " + std::to_string(code));
      counts.push_back(1);
      counts.resize(counts.size() + static_cast<size_t>(result.district_count) - 1, 0);
    }
    testing::AddTickedEntry(catalogue, result, name, codes, std::move(counts));
  }

  void Save() { SaveWorkbook(WorkbookContent{catalogue, districts, result, point_lines, facts}, path); }

  // The message of the InOutError that saving throws, "" when it saves.
  std::string SaveFailure() {
    try {
      Save();
    } catch (const InOutError& error) {
      return error.reason();
    }
    return "";
  }

  testing::TempDir dir;
  const std::string path = dir.File("w.xlsx");
  Catalogue catalogue;
  DistrictIndex districts;
  TallyResult result;
  LoadedText point_lines;
  RunFacts facts{{"Dzialki.edz", 10, timespec{1700000000, 0}}, {"Punkty.acs", 20, std::nullopt}, "zestawnica 1.0.0",
                 1800000123};
};

std::string LocalIsoTime(time_t time) {
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", std::localtime(&time));
  return text;
}

// On a desktop whose numbers take a decimal comma (the window runs in the
// desktop's locale), the workbook's numbers keep their decimal point:
// column widths, printed margins and times read back as written; the
// program's own numbers keep the desktop's comma.
TEST_F(WorkbookTest, SameNumbersOnAPolishDesktop) {
  if (!testing::kPythonReads) GTEST_SKIP() << testing::kNoPython;
  const testing::PolishLocale polish;
  if (!polish.set()) GTEST_SKIP() << testing::kNoPolishLocale;
  ASSERT_EQ(testing::PrintfNumber(0.7), "0,7");
  AddDistricts(2);
  AddCodes("ZNAK", 2);
  Save();
  EXPECT_EQ(testing::WorkbookNumbersRead(path),
            "width 7.7109375\nmargins 0.7 0.75\ntime plik działek zmieniony: " + LocalIsoTime(1700000000) +
                "\ntime czas obliczenia: " + LocalIsoTime(1800000123) + "\n");
  EXPECT_EQ(testing::PrintfNumber(0.7), "0,7");
}

// Each bar of an attribute's chart is named by its code, a text ("0"
// too), and the two header rows are printed atop every page. A chart's
// title is a text, also for an attribute named like a formula.
TEST_F(WorkbookTest, ChartNamesTheCodesAndHeadersRepeatOnPages) {
  if (!testing::kPythonReads) GTEST_SKIP() << testing::kNoPython;
  AddDistricts(1);
  AddCodes("ZNAK", 3);
  AddCodes("=A1", 2);
  Save();
  EXPECT_EQ(testing::ReadWithPython(R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
for name in ("ZNAK", "=A1"):
    sheet = book[name]
    chart = sheet._charts[0]
    categories = chart.series[0].cat
    title = chart.title.tx
    print(categories.numRef, categories.strRef.f, sheet.print_title_rows, title.strRef,
          "".join(run.t for paragraph in title.rich.p for run in paragraph.r))
)",
                                    path),
            "None ZNAK!$B$1:$D$1 $1:$2 None ZNAK \xE2\x80\x94 gmina\n"
            "None '=A1'!$B$1:$C$1 $1:$2 None \xE2\x81\xA0=A1 \xE2\x80\x94 gmina\n");
}

// A failing call of the library fails the workbook, telling what failed
// and the library's reason, and leaves the earlier workbook as it was.
TEST_F(WorkbookTest, LibraryFailuresAreToldAndKeepTheEarlierWorkbook) {
  constexpr lxw_error kFault = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
  struct Case {
    void (*fail)(XlsxLibrary&);
    std::string told;  // what the library did not do
    bool with_reason = true;
  };
  const Case cases[] = {
      {[](XlsxLibrary& x) { x.workbook_new_opt = [](const char*, lxw_workbook_options*) -> lxw_workbook* { return nullptr; }; },
       "utworzyła skoroszytu", false},
      {[](XlsxLibrary& x) { x.workbook_add_format = [](lxw_workbook*) -> lxw_format* { return nullptr; }; },
       "utworzyła formatu komórek", false},
      {[](XlsxLibrary& x) { x.workbook_add_worksheet = [](lxw_workbook*, const char*) -> lxw_worksheet* { return nullptr; }; },
       "dodała arkusza „ZNAK”", false},
      {[](XlsxLibrary& x) { x.workbook_add_chart = [](lxw_workbook*, uint8_t) -> lxw_chart* { return nullptr; }; },
       "utworzyła wykresu arkusza „ZNAK”", false},
      {[](XlsxLibrary& x) {
         x.chart_add_series = [](lxw_chart*, const char*, const char*) -> lxw_chart_series* { return nullptr; };
       },
       "dodała serii wykresu arkusza „ZNAK”", false},
      {[](XlsxLibrary& x) {
         x.worksheet_write_string = [](lxw_worksheet*, lxw_row_t, lxw_col_t, const char*, lxw_format*) { return kFault; };
       },
       "zapisała komórki A1 arkusza „ZNAK”"},
      {[](XlsxLibrary& x) {
         x.worksheet_write_blank = [](lxw_worksheet*, lxw_row_t, lxw_col_t, lxw_format*) { return kFault; };
       },
       "zapisała komórki A2 arkusza „ZNAK”"},
      {[](XlsxLibrary& x) {
         x.worksheet_write_number = [](lxw_worksheet*, lxw_row_t, lxw_col_t, double, lxw_format*) { return kFault; };
       },
       "zapisała komórki B3 arkusza „ZNAK”"},
      {[](XlsxLibrary& x) {
         x.worksheet_write_datetime = [](lxw_worksheet*, lxw_row_t, lxw_col_t, lxw_datetime*, lxw_format*) {
           return kFault;
         };
       },
       "zapisała komórki B3 arkusza „Informacje”"},
      {[](XlsxLibrary& x) {
         x.worksheet_set_column = [](lxw_worksheet*, lxw_col_t, lxw_col_t, double, lxw_format*) { return kFault; };
       },
       "ustawiła szerokości kolumny A arkusza „ZNAK”"},
      {[](XlsxLibrary& x) { x.worksheet_repeat_rows = [](lxw_worksheet*, lxw_row_t, lxw_row_t) { return kFault; }; },
       "ustawiła wierszy nagłówka na każdej stronie arkusza „ZNAK”"},
      {[](XlsxLibrary& x) {
         x.worksheet_insert_chart_opt = [](lxw_worksheet*, lxw_row_t, lxw_col_t, lxw_chart*, lxw_chart_options*) {
           return kFault;
         };
       },
       "wstawiła wykresu do arkusza „ZNAK”"},
      {[](XlsxLibrary& x) {
         x.worksheet_autofilter = [](lxw_worksheet*, lxw_row_t, lxw_col_t, lxw_row_t, lxw_col_t) { return kFault; };
       },
       "założyła filtra arkusza „Do poprawy”"},
      {[](XlsxLibrary& x) {
         // Closed all the same, as the library frees a workbook it fails
         // to write.
         x.workbook_close = [](lxw_workbook* workbook) {
           ProgramXlsx().workbook_close(workbook);
           return kFault;
         };
       },
       "zapisała skoroszytu"},
  };
  AddDistricts(1);
  AddCodes("ZNAK", 2);
  for (const Case& c : cases) {
    XlsxLibrary failing = ProgramXlsx();
    c.fail(failing);
    const XlsxReplacement replaced(failing);
    const std::string reason = c.with_reason ? std::string(": ") + ProgramXlsx().lxw_strerror(kFault) : "";
    EXPECT_EQ(SaveFailure(), "biblioteka arkuszy nie " + c.told + reason);
    EXPECT_EQ(testing::ReadWholeFile(path), "earlier workbook") << c.told;
  }
  // Unreplaced, the same workbook is written.
  EXPECT_EQ(SaveFailure(), "");
  EXPECT_TRUE(testing::ReadWholeFile(path).starts_with("PK"));
}

// An attribute of as many codes as a sheet's row holds besides "obręb"
// and "razem" is written whole, its chart within the grid; one code more
// (the codes in key order, "9999" last) is refused, naming the sheet and the limit, before anything is written.
TEST_F(WorkbookTest, CodesUpToTheGridsColumns) {
  if (!testing::kPythonReads) GTEST_SKIP() << testing::kNoPython;
  AddDistricts(1);
  AddCodes("ZNAK", 16382);
  Save();
  EXPECT_EQ(testing::ReadWithPython(R"(
import re, sys, zipfile, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1], read_only=True)["ZNAK"]
rows = list(sheet.iter_rows(values_only=True))
print(rows[0][-1], rows[1][-2], rows[3][0], rows[3][-1], len(rows[0]))
drawing = zipfile.ZipFile(sys.argv[1]).read("xl/drawings/drawing1.xml").decode()
print(int(re.search(r"<xdr:to><xdr:col>([0-9]+)<", drawing)[1]) < 16384)
)",
                                    path),
            "razem kod 9999 gmina 16382 16384\nTrue\n");

  catalogue = Catalogue();
  result.attributes.clear();
  AddCodes("ZNAK", 16383);
  testing::WriteWholeFile(path, "earlier workbook");
  EXPECT_EQ(SaveFailure(),
            "arkusz „ZNAK”: kodów jest 16383, a w wierszu arkusza mieści się najwyżej 16382 "
            "(16384 kolumny z „obręb” i „razem”)");
  EXPECT_EQ(testing::ReadWholeFile(path), "earlier workbook");
}

// Districts past the grid's rows, with the header rows, "gmina" and the
// chart beneath, are refused before anything is written, naming the sheet
// and the limit; a sheet without codes has no chart.
TEST_F(WorkbookTest, DistrictsPastTheGridsRowsAreRefused) {
  AddDistricts(1048574);
  AddCodes("PUSTY", 0);
  EXPECT_EQ(SaveFailure(),
            "arkusz „PUSTY”: obrębów jest 1048574, a w arkuszu mieści się najwyżej 1048573 "
            "(1048576 wierszy z nagłówkiem, wierszem „gmina”)");
  AddCodes("ZNAK", 1);
  result.attributes.erase(result.attributes.begin());
  EXPECT_EQ(SaveFailure(),
            "arkusz „ZNAK”: obrębów jest 1048574, a w arkuszu mieści się najwyżej 1048554 "
            "(1048576 wierszy z nagłówkiem, wierszem „gmina” i wykresem)");
  EXPECT_EQ(testing::ReadWholeFile(path), "earlier workbook");
}

}  // namespace
}  // namespace zestawnica
