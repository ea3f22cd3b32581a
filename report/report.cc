#include "report/report.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/path_separator.h"
#include "text/pad_left.h"

namespace zestawnica {

namespace {

// The lines of the records that could not be counted.
void WriteDiagnostics(const Catalogue& catalogue, const TallyResult& result, ReportFile& report) {
  for (const DiagnosticLine& line : result.diagnostics) {
    if (line.attribute == DiagnosticLine::kNoParcel) {
      report.WriteLine({line.record});
    } else {
      report.WriteLine({line.record, kBadValue, catalogue.entry(line.attribute).name});
    }
  }
}

// The block of one ticked entry, whose counts are the result's ticked
// attribute numbered ticked.
void WriteBlock(const AttributeEntry& entry, const DistrictIndex& districts, const TallyResult& result,
                size_t ticked, ReportFile& report) {
  report.WriteLine({});
  report.WriteLine({entry.name});

  // The codes in key order, each with its number in the dictionary.
  std::vector<std::pair<std::string_view, int32_t>> codes;
  std::string header = "| obreb |";
  if (entry.dictionary != nullptr) {
    entry.dictionary->ForEachNumberedInOrder([&](std::string_view key, int32_t number, const std::string& description) {
      codes.emplace_back(key, number);
      report.WriteLine({key, ",", description});
      header += HeaderCell(key);
    });
  }
  header += HeaderCell("razem");
  report.WriteLine({});
  report.WriteLine({});
  report.WriteLine({header});

  std::string separator = header;
  std::replace_if(separator.begin(), separator.end(), [](char c) { return c != '|'; }, '-');
  std::replace(separator.begin(), separator.end(), '|', '+');
  report.WriteLine({separator});

  // Sums of 64 bits never wrap: a total passes 2^31 - 1 with 50,000
  // districts of one point over 50,000 records, while each of its units
  // is a step of the tally, and 2^63 steps would take centuries.
  std::vector<int64_t> column_sums(codes.size(), 0);
  districts.ForEachInOrder([&](std::string_view key, int32_t district) {
    std::string row = TextCell(key);
    int64_t row_sum = 0;
    for (size_t column = 0; column < codes.size(); ++column) {
      const int64_t count = result.Count(ticked, codes[column].second, district);
      row_sum += count;
      column_sums[column] += count;
      row += NumberCell(count);
    }
    row += NumberCell(row_sum);
    report.WriteLine({row});
  });

  std::replace(separator.begin(), separator.end(), '-', '=');
  report.WriteLine({separator});

  std::string total = TextCell("gmina");
  int64_t grand_total = 0;
  for (const int64_t sum : column_sums) {
    grand_total += sum;
    total += NumberCell(sum);
  }
  total += NumberCell(grand_total);
  report.WriteLine({total});
}

}  // namespace

std::string ReportPathIn(const std::string& directory) {
  return PathIn(directory, kReportName);
}

std::string TextCell(std::string_view text) {
  return "| " + PadLeft(text, 5, ' ') + " |";
}

std::string NumberCell(int64_t value) {
  return PadLeft(std::to_string(value), 10, ' ') + " |";
}

std::string HeaderCell(std::string_view text) {
  return PadLeft(text, 10, ' ') + " |";
}

void WriteReport(const Catalogue& catalogue, const DistrictIndex& districts, const TallyResult& result,
                 ReportFile& report) {
  WriteDiagnostics(catalogue, result, report);
  for (size_t ticked = 0; ticked < result.attributes.size(); ++ticked) {
    const int32_t position = result.attributes[ticked].attribute;
    WriteBlock(catalogue.entry(position), districts, result, ticked, report);
  }
}

}  // namespace zestawnica
