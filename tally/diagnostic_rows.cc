/*
 * Turns a tally's diagnostics into rows for display. The offsets of all the records are gathered
 * first, so that a single call numbers their lines; each record is then split again for its point
 * and value.
 */
#include "tally/diagnostic_rows.h"

#include "load/line_walker.h"
#include "text/split_fields.h"
#include "text/text.h"

namespace zestawnica {

std::string_view ReasonOf(const DiagnosticLine& diagnostic) {
  if (diagnostic.attribute == DiagnosticLine::kNoParcel) return kNoParcelReason;
  // The tally sets no fault for a point in no parcel, so fault counts only from here on.
  return diagnostic.fault == DiagnosticLine::Fault::kMissingField ? kMissingFieldReason : kNotACodeReason;
}

std::vector<DiagnosticRow> ListDiagnostics(const LoadedText& point_lines, const Catalogue& catalogue,
                                           const TallyResult& result) {
  std::vector<size_t> offsets;
  offsets.reserve(result.diagnostics.size());
  const char* const text = point_lines.Bytes().data();
  for (const DiagnosticLine& diagnostic : result.diagnostics) {
    // Holds only while record is a view into these same bytes, not into a copy of the text.
    offsets.push_back(static_cast<size_t>(diagnostic.record.data() - text));
  }
  const std::vector<int64_t> line_numbers = LineNumbersAt(point_lines, offsets);

  // Split as the tally splits: into as many fields as the catalogue has
  // entries, the last one taking the rest of the record.
  const int32_t maximum = catalogue.Count();
  std::vector<DiagnosticRow> rows;
  rows.reserve(result.diagnostics.size());
  std::string unquoted;
  std::vector<std::string_view> fields;
  for (size_t i = 0; i < result.diagnostics.size(); ++i) {
    const DiagnosticLine& diagnostic = result.diagnostics[i];
    SplitFields(",", RemoveQuotes(Trim(diagnostic.record), &unquoted), maximum, &fields);
    DiagnosticRow& row = rows.emplace_back();
    row.line_number = line_numbers[i];
    // Copied, as fields may view unquoted, which the next record reuses.
    row.point = fields[0];
    const size_t field = static_cast<size_t>(diagnostic.attribute);
    // With three entries, "B,x,y,more" gives "y,more" for attribute 2; "A,1" has no such field and
    // leaves value empty.
    if (diagnostic.attribute != DiagnosticLine::kNoParcel && field < fields.size()) row.value = fields[field];
    row.diagnostic = diagnostic;
  }
  return rows;
}

}  // namespace zestawnica
