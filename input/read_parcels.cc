#include "input/read_parcels.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "funkcje/pad_left.h"
#include "funkcje/text.h"

namespace zestawnica {

namespace {

constexpr int32_t kDistrictWidth = 4;
constexpr size_t kPointsReserved = size_t{1} << 24;

// The text of line before the first occurrence of stop, or empty when
// stop does not occur.
std::string_view TextBefore(std::string_view line, char stop) {
  const size_t at = FindByte(line, stop);
  return at == std::string_view::npos ? std::string_view() : line.substr(0, at);
}

// Adds district to the ascending list, once. Records come district by
// district, so the district is nearly always the last one or a new last.
void AddDistrict(TaSL& list, int32_t district) {
  if (list.empty() || list.back() < district) {
    list.push_back(district);
    return;
  }
  const auto at = std::lower_bound(list.begin(), list.end(), district);
  if (*at != district) list.insert(at, district);
}

}  // namespace

void ReadParcels(const LineStore& lines, DistrictIndex& districts, PointMembership& points,
                 Progress& progress) {
  // Every point number stands on a line of its own: the number of lines
  // bounds the number of points, and reserving it spares the stores from
  // moving their entries as they grow. Beyond the largest registers (a
  // region has some millions of points) they grow as usual.
  points.Reserve(std::min<size_t>(lines.Count(), kPointsReserved));
  std::string key;
  bool added;
  // Records come district by district: a district number written as the
  // previous record's is the same district, without a lookup.
  std::string_view previous_number;
  int32_t district = -1;
  for (int64_t p = 0; p < lines.Count();) {
    progress.SetPosition(p);
    const std::string_view number = TextBefore(Trim(lines.Line(p)), '-');
    if (district < 0 || number != previous_number) {
      PadLeftTo(number, kDistrictWidth, ' ', &key);
      int32_t& index = districts.FindOrAdd(key, &added);
      if (added) index = districts.Count() - 1;
      district = index;
      previous_number = number;
    }

    p += 2;
    const int32_t count = StrToInt(Trim(lines.Line(p)));
    for (int32_t i = 0; i < count; ++i) {
      ++p;
      AddDistrict(points.FindOrAdd(TextBefore(Trim(lines.Line(p)), ' '), &added), district);
    }
    p += 2;
  }
}

}  // namespace zestawnica
