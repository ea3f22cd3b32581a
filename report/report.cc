#include "report/report.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "text/pad_left.h"

namespace zestawnica {

namespace {

// Sums wrap around like the 32-bit counters they add up.
int32_t Add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The block of one ticked entry.
void WriteBlock(const AttributeEntry& entry, const DistrictIndex& districts, ReportFile& report) {
  report.WriteLine({});
  report.WriteLine({entry.name});

  std::vector<std::pair<std::string_view, const CodeEntry*>> codes;
  if (entry.dictionary != nullptr) {
    entry.dictionary->ForEachInOrder(
        [&](std::string_view key, const CodeEntry& dane) { codes.emplace_back(key, &dane); });
  }
  std::string header = "| obreb |";
  for (const auto& [key, dane] : codes) {
    report.WriteLine({key, ",", dane->description});
    header += HeaderCell(key);
  }
  header += HeaderCell("razem");
  report.WriteLine({});
  report.WriteLine({});
  report.WriteLine({header});

  std::string separator = header;
  std::replace_if(separator.begin(), separator.end(), [](char c) { return c != '|'; }, '-');
  std::replace(separator.begin(), separator.end(), '|', '+');
  report.WriteLine({separator});

  std::vector<int32_t> column_sums(codes.size(), 0);
  districts.ForEachInOrder([&](std::string_view key, int32_t district) {
    std::string row = TextCell(key);
    int32_t row_sum = 0;
    for (size_t column = 0; column < codes.size(); ++column) {
      const int32_t count = codes[column].second->counts[district];
      row_sum = Add(row_sum, count);
      column_sums[column] = Add(column_sums[column], count);
      row += NumberCell(count);
    }
    row += NumberCell(row_sum);
    report.WriteLine({row});
  });

  std::replace(separator.begin(), separator.end(), '-', '=');
  report.WriteLine({separator});

  std::string total = TextCell("gmina");
  int32_t grand_total = 0;
  for (const int32_t sum : column_sums) {
    grand_total = Add(grand_total, sum);
    total += NumberCell(sum);
  }
  total += NumberCell(grand_total);
  report.WriteLine({total});
}

}  // namespace

std::string ReportPathIn(const std::string& directory) {
  if (directory.empty()) return std::string(kReportName);
  if (directory.back() == '/') return directory + std::string(kReportName);
  return directory + "/" + std::string(kReportName);
}

std::string TextCell(std::string_view text) {
  return "| " + PadLeft(text, 5, ' ') + " |";
}

std::string NumberCell(int32_t value) {
  return PadLeft(std::to_string(value), 10, ' ') + " |";
}

std::string HeaderCell(std::string_view text) {
  return PadLeft(text, 10, ' ') + " |";
}

void WriteReportTables(const Catalogue& catalogue, const DistrictIndex& districts,
                       ReportFile& report) {
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const AttributeEntry& entry = catalogue.entry(position);
    if (entry.ticked) WriteBlock(entry, districts, report);
  }
}

}  // namespace zestawnica
