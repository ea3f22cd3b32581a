#include "parcels/read_parcels.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "load/line_walker.h"
#include "text/error.h"
#include "text/pad_left.h"
#include "text/padded_view.h"
#include "text/stop_on_exit.h"
#include "text/text.h"

namespace zestawnica {

namespace {

using PointLists = KeyedStore<DistrictList>;

constexpr int32_t kDistrictWidth = 4;
constexpr size_t kPointsReserved = size_t{1} << 24;
// A point line holds a number and two coordinates: rarely fewer bytes.
constexpr size_t kBytesPerPoint = 16;

// The text of line before the first occurrence of stop, or empty when
// stop does not occur.
std::string_view TextBefore(std::string_view line, char stop) {
  const size_t at = FindByte(line, stop);
  return at == std::string_view::npos ? std::string_view() : line.substr(0, at);
}

// The point number of a point line, whose first blank the walker found at
// blank: the line's text before its first blank, once trimmed. The usual
// line starts with the number and has more text right behind that blank:
// trimming changes nothing before it.
std::string_view PointNumber(std::string_view line, size_t blank) {
  if (blank != std::string_view::npos && blank + 1 < line.size() &&
      static_cast<unsigned char>(line[0]) > ' ' && static_cast<unsigned char>(line[blank + 1]) > ' ') {
    return line.substr(0, blank);
  }
  return TextBefore(Trim(line), ' ');
}

// The district number of a header line, whose first "-" the walker found
// at dash: the line's text before its first "-", once trimmed. The usual
// header starts with the number: trimming changes nothing before the dash.
std::string_view DistrictNumber(std::string_view line, size_t dash) {
  if (dash != std::string_view::npos && static_cast<unsigned char>(line[0]) > ' ') {
    return line.substr(0, dash);
  }
  return TextBefore(Trim(line), '-');
}

// Whether a and b hold the same bytes. District numbers are short: the
// loop costs less than a library call.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The point count of a count line, a line of the store (whose first byte
// may be read even when it is empty): the number it holds once trimmed.
// The usual count is one digit. Throws ConvertError for a line that holds
// no whole number.
int32_t PointCount(std::string_view line) {
  const unsigned digit = static_cast<unsigned char>(line.data()[0]) - '0';
  return line.size() == 1 && digit < 10 ? static_cast<int32_t>(digit) : StrToInt(Trim(line));
}

// Adds district to the ascending list, once. Records come district by
// district, so the district is nearly always the last one or a new last.
void AddDistrict(DistrictList& list, int32_t district) {
  if (list.empty() || list.back() < district) {
    list.push_back(district);
    return;
  }
  if (list.back() == district) return;
  const auto at = std::lower_bound(list.begin(), list.end(), district);
  if (*at != district) list.insert(at, district);
}

// Reads the records whose headers start from the position of lines up to
// byte end of the text, and returns the walker on the line after the last
// record read; stops early, between two records, once stop is set. (The
// walker is a value here so that it lives in registers.)
LineWalker ReadRecords(LineWalker lines, size_t end, DistrictIndex& districts, PointLists& points,
                       Progress& progress, const std::atomic<bool>& stop) {
  std::string key;
  bool added;
  // Records come district by district: a district number written as the
  // previous record's is the same district, without a lookup.
  std::string_view previous_number;
  int32_t district = -1;
  while (lines.offset() < end && !lines.AtEnd() && !stop.load(std::memory_order_relaxed)) {
    progress.SetPosition(static_cast<int64_t>(lines.offset()));
    size_t dash;
    const std::string_view header = lines.Read('-', &dash);
    const std::string_view number = DistrictNumber(header, dash);
    if (district < 0 || !SameText(number, previous_number)) {
      PadLeftTo(number, kDistrictWidth, ' ', &key);
      int32_t& index = districts.FindOrAdd(key, &added);
      if (added) index = districts.Count() - 1;
      district = index;
      previous_number = number;
    }

    lines.Skip(1);
    const std::string_view count_line = lines.Read();
    int32_t count;
    try {
      count = PointCount(count_line);
    } catch (ConvertError& error) {
      error.set_offset(lines.OffsetOf(count_line));
      throw;
    }
    for (int32_t i = 0; i < count; ++i) {
      size_t blank;
      const std::string_view line = lines.Read(' ', &blank);
      // The number is a view into the line: its bytes may be read further.
      const PaddedView point = PaddedView::FollowedBy<LoadedText::kReadableFromLine>(PointNumber(line, blank));
      AddDistrict(points.FindOrAdd(point, &added), district);
    }
    lines.Skip(1);
  }
  return lines;
}

// Whether the line at offset starts records that read well: as many as
// kRecordsChecked in a row, or up to the end of the text, each with a
// plain count on its third line and as many lines behind it as counted.
bool StartsRecords(const LoadedText& lines, size_t offset) {
  constexpr int kRecordsChecked = 3;
  constexpr size_t kMostDigits = 6;
  LineWalker walker(lines, offset);
  for (int record = 0; record < kRecordsChecked; ++record) {
    if (walker.AtEnd()) return record > 0;
    if (!walker.Skip(2) || walker.AtEnd()) return false;
    const std::string_view count = Trim(walker.Read());
    if (count.empty() || count.size() > kMostDigits ||
        !std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
    if (!walker.Skip(StrToInt(count) + int64_t{1})) return false;
  }
  return true;
}

// Where the second part of the file likely starts: the first line from
// byte from on that starts records that read well, or the end of the bytes
// when none of the next few lines does. Only a guess, which the first
// part's reader confirms when its last record ends right there.
size_t LikelyRecordStart(const LoadedText& lines, size_t from) {
  constexpr int kLinesTried = 64;
  LineWalker walker(lines, LineStartBehind(lines, from));
  for (int tried = 0; tried < kLinesTried && !walker.AtEnd(); ++tried) {
    if (StartsRecords(lines, walker.offset())) return walker.offset();
    walker.Skip(1);
  }
  return lines.Bytes().size();
}

}  // namespace

// ReadParcels, with access to the stores of the Parcels it fills.
class ParcelsReader {
 public:
  static Parcels Read(const LoadedText& lines, Progress& progress, const ReadParcelsOptions& options);

 private:
  // Settles the points of the second part, read with district numbers of
  // its own into second_districts: districts new to the parcels follow in
  // the order the second part met them, as reading on would have added
  // them; the second part's lists take the parcels' numbers, and a point
  // that the first part met too has its districts added to its first list.
  static void SettleSecondPart(Parcels& parcels, DistrictIndex& second_districts);
};

Parcels ParcelsReader::Read(const LoadedText& lines, Progress& progress, const ReadParcelsOptions& options) {
  Parcels parcels;
  // The bytes loaded: where a NUL ends the text earlier, the readers stop.
  const size_t size = lines.Bytes().size();
  // Reserving room for the points spares the stores from moving their
  // entries as they grow. Beyond the largest registers (a region has some
  // millions of points) they grow as usual.
  parcels.points_.Reserve(std::min(size / kBytesPerPoint, kPointsReserved));
  LineWalker walker(lines);
  const std::atomic<bool> never = false;
  const size_t second_start = size < options.two_threads_from ? size : LikelyRecordStart(lines, size / 2);
  if (second_start == size) {
    ReadRecords(walker, size, parcels.districts_, parcels.points_, progress, never);
    return parcels;
  }

  // A second thread reads from where the second part likely starts, while
  // this one reads up to there: when its last record ends right there, the
  // second part is read as this thread would have read it. The second
  // thread fills stores of its own, handed over once read: stores that
  // both threads wrote to at once could share cache lines, which the two
  // cores would then take from each other on every point.
  struct SecondPart {
    DistrictIndex districts;
    PointLists points;
  };
  std::atomic<bool> stop = false;
  std::future<SecondPart> second_read = std::async(std::launch::async, [&] {
    SecondPart part;
    part.points.Reserve(std::min((size - second_start) / kBytesPerPoint, kPointsReserved));
    Progress silent(nullptr);
    ReadRecords(LineWalker(lines, second_start), size, part.districts, part.points, silent, stop);
    return part;
  });
  StopOnExit stop_on_error(stop);
  progress.SetMaximum(static_cast<int64_t>(second_start));
  walker = ReadRecords(walker, second_start, parcels.districts_, parcels.points_, progress, never);
  if (walker.offset() == second_start) {
    SecondPart part;
    try {
      part = second_read.get();
    } catch (const IndexError& error) {
      // The second part counts its lines from its own start; its offsets
      // are the text's.
      IndexError counted_from_start(walker.position() + error.position());
      counted_from_start.set_offset(error.offset());
      throw counted_from_start;
    }
    parcels.second_part_points_ = std::move(part.points);
    SettleSecondPart(parcels, part.districts);
    return parcels;
  }

  // No record starts there: this thread reads the rest itself.
  stop = true;
  try {
    second_read.get();
  } catch (...) {
    // What the second thread met is no part of this file's reading.
  }
  progress.SetMaximum(static_cast<int64_t>(size));
  ReadRecords(walker, size, parcels.districts_, parcels.points_, progress, never);
  return parcels;
}

void ParcelsReader::SettleSecondPart(Parcels& parcels, DistrictIndex& second_districts) {
  bool added;
  std::vector<int32_t> district_of(second_districts.Count());
  second_districts.ForEach([&](std::string_view key, int32_t second) {
    int32_t& index = parcels.districts_.FindOrAdd(key, &added);
    if (added) index = parcels.districts_.Count() - 1;
    district_of[second] = index;
  });
  // The second part's points in two halves, one on another thread: each
  // first list is met at most once, as no two keys of the second part are
  // equal.
  auto settle = [&](int32_t first, int32_t end) {
    parcels.second_part_points_.ForEachNumbered(first, end, [&](std::string_view key, DistrictList& list) {
      for (int32_t& district : list) district = district_of[district];
      DistrictList* first_list = parcels.points_.Find(key);
      if (first_list == nullptr) {
        std::sort(list.begin(), list.end());
        return;
      }
      for (const int32_t district : list) AddDistrict(*first_list, district);
      list = DistrictList();
    });
  };
  const int32_t count = parcels.second_part_points_.Count();
  std::future<void> later = std::async(std::launch::async, settle, count / 2, count);
  settle(0, count / 2);
  later.get();
}

Parcels ReadParcels(const LoadedText& lines, Progress& progress, const ReadParcelsOptions& options) {
  return ParcelsReader::Read(lines, progress, options);
}

}  // namespace zestawnica
