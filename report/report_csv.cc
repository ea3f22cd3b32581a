/*
 * Writes the counts as one flat table by walking ticked attributes, then districts, then codes.
 * CsvField makes every text field fit between the separators.
 */
#include "report/report_csv.h"

#include <utility>
#include <vector>

#include "report/code_columns.h"
#include "text/pad_left.h"

namespace zestawnica {

std::string CsvField(std::string_view field) {
  if (field.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (const char c : field) {
    // A quote is written twice: 12" rura becomes "12"" rura".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void WriteCsvReport(const Catalogue& catalogue, const DistrictIndex& districts, const TallyResult& result,
                    ReportFile& report) {
  report.WriteLine({kCsvHeader});
  for (size_t ticked = 0; ticked < result.attributes.size(); ++ticked) {
    const AttributeEntry& entry = catalogue.entry(result.attributes[ticked].attribute);
    // The index still advances past a skipped entry, because Count takes the position among the
    // ticked attributes.
    if (entry.dictionary == nullptr) continue;
    const std::string name = CsvField(entry.name);
    // Codes are unpadded and quoted once per attribute, then reused for every district.
    const std::vector<CodeColumn> codes = CodeColumns(*entry.dictionary, CsvField);
    districts.ForEachInOrder([&](std::string_view key, int32_t district) {
      const std::string district_field = CsvField(Unpadded(key));
      for (const CodeColumn& code : codes) {
        report.WriteLine({name, ";", district_field, ";", code.key, ";", code.description, ";",
                          std::to_string(result.Count(ticked, code.number, district))});
      }
    });
  }
}

}  // namespace zestawnica
