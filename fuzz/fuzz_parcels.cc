// The parcels reader on arbitrary bytes: it either stops with an error of
// its own or gives every point ascending, valid district indexes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/working_data.h"
#include "funkcje/error.h"
#include "input/read_parcels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  zestawnica::LineStore lines;
  lines.LoadBytes(std::string_view(reinterpret_cast<const char*>(bytes), size));
  zestawnica::DistrictIndex districts;
  zestawnica::PointMembership points;
  zestawnica::Progress progress(nullptr);
  try {
    zestawnica::ReadParcels(lines, districts, points, progress);
  } catch (const zestawnica::Error&) {
    return 0;
  }
  points.ForEach([&](std::string_view, const zestawnica::TaSL& list) {
    if (list.empty()) __builtin_trap();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] < 0 || list[i] >= districts.Count()) __builtin_trap();
      if (i > 0 && list[i - 1] >= list[i]) __builtin_trap();
    }
  });
  return 0;
}
