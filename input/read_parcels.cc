#include "input/read_parcels.h"

#include <algorithm>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "funkcje/error.h"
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

// The point number of a point line: its text before the first blank, once
// trimmed. The usual line starts with the number, has a blank within its
// first sixteen bytes and more text right behind it: trimming changes
// nothing before that blank, and one block of sixteen bytes finds it.
std::string_view PointNumber(std::string_view line) {
  if (line.size() > 16 && static_cast<unsigned char>(line[0]) > ' ') {
    const size_t blank = FindByte(line.substr(0, 16), ' ');
    if (blank != std::string_view::npos && static_cast<unsigned char>(line[blank + 1]) > ' ') {
      return line.substr(0, blank);
    }
  }
  return TextBefore(Trim(line), ' ');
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

// Reads the records whose headers lie from line first up to line last,
// the line after the last record read being returned: last, or the end of
// a record that runs beyond it.
int64_t ReadRecords(const LineStore& lines, int64_t first, int64_t last, DistrictIndex& districts,
                    PointLists& points, Progress& progress) {
  std::string key;
  bool added;
  // Records come district by district: a district number written as the
  // previous record's is the same district, without a lookup.
  std::string_view previous_number;
  int32_t district = -1;
  int64_t p = first;
  while (p < last) {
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
      AddDistrict(points.FindOrAdd(PointNumber(lines.Line(p)), &added), district);
    }
    p += 2;
  }
  return p;
}

// The line of the first record that starts at or after line middle, found
// by walking the records' count lines from the start; lines.Count() when
// there is none or a record before it cannot be read (reading the records
// then meets the same error).
int64_t FirstRecordFrom(const LineStore& lines, int64_t middle) {
  try {
    int64_t p = 0;
    while (p < middle) p += std::max(StrToInt(Trim(lines.Line(p + 2))), 0) + int64_t{4};
    return std::min<int64_t>(p, lines.Count());
  } catch (const Error&) {
    return lines.Count();
  }
}

// Settles the points of the second part, read with district numbers of
// its own into second_districts: districts new to districts follow in the
// order the second part met them, as reading on would have added them; the
// second part's lists take the numbers of districts, and a point that the
// first part met too has its districts added to its first list.
void SettleSecondPart(DistrictIndex& districts, PointMembership& points,
                      DistrictIndex& second_districts) {
  bool added;
  std::vector<int32_t> district_of(second_districts.Count());
  second_districts.ForEach([&](std::string_view key, int32_t second) {
    int32_t& index = districts.FindOrAdd(key, &added);
    if (added) index = districts.Count() - 1;
    district_of[second] = index;
  });
  points.second.ForEach([&](std::string_view key, TaSL& list) {
    for (int32_t& district : list) district = district_of[district];
    TaSL* first_list = points.first.Find(key);
    if (first_list == nullptr) {
      std::sort(list.begin(), list.end());
      return;
    }
    for (const int32_t district : list) AddDistrict(*first_list, district);
    list = TaSL();
    ++points.in_both;
  });
}

}  // namespace

void ReadParcels(const LineStore& lines, DistrictIndex& districts, PointMembership& points,
                 Progress& progress, int32_t parallel_from) {
  // Every point number stands on a line of its own: the number of lines
  // bounds the number of points, and reserving it spares the stores from
  // moving their entries as they grow. Beyond the largest registers (a
  // region has some millions of points) they grow as usual.
  points.first.Reserve(std::min<size_t>(lines.Count(), kPointsReserved));
  if (lines.Count() < parallel_from) {
    ReadRecords(lines, 0, lines.Count(), districts, points.first, progress);
    return;
  }

  // The second thread finds where the second half's first record starts
  // and reads from there; this one reads up to the middle, where its last
  // record ends at that same line.
  const int64_t middle = lines.Count() / 2;
  std::promise<int64_t> second_half_start;
  std::future<int64_t> second_half = second_half_start.get_future();
  DistrictIndex second_districts;
  std::future<void> second_read = std::async(std::launch::async, [&] {
    const int64_t start = FirstRecordFrom(lines, middle);
    second_half_start.set_value(start);
    points.second.Reserve(std::min<size_t>(lines.Count() - start, kPointsReserved));
    Progress silent(nullptr);
    ReadRecords(lines, start, lines.Count(), second_districts, points.second, silent);
  });
  progress.SetMaximum(static_cast<int32_t>(middle));
  const int64_t p = ReadRecords(lines, 0, middle, districts, points.first, progress);
  const int64_t start = second_half.get();
  if (p < start) ReadRecords(lines, p, start, districts, points.first, progress);
  second_read.get();
  SettleSecondPart(districts, points, second_districts);
}

}  // namespace zestawnica
