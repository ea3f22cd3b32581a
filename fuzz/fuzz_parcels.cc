// The parcels reader on arbitrary bytes: it either stops with an error of
// its own or gives every point ascending, valid district indexes; and read
// by two threads, a part each, it tells the same as one thread.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keys/collation.h"
#include "text/error.h"
#include "parcels/read_parcels.h"

namespace {

// The error, or the districts by number and the points by sort key with
// their district keys.
std::string Outcome(const zestawnica::LoadedText& lines, size_t two_threads_from) {
  zestawnica::Parcels parcels;
  zestawnica::Progress progress(nullptr);
  try {
    parcels = zestawnica::ReadParcels(lines, progress, zestawnica::ReadParcelsOptions{two_threads_from});
  } catch (const zestawnica::Error& error) {
    return error.what();
  }
  const zestawnica::DistrictIndex& districts = parcels.districts();
  std::vector<std::string> district_keys(districts.Count());
  districts.ForEachInOrder([&](std::string_view key, int32_t index) {
    if (index < 0 || index >= districts.Count()) __builtin_trap();
    district_keys[index] = key;
  });
  std::vector<std::pair<std::string, std::string>> lists;
  parcels.ForEachPoint([&](std::string_view key, const zestawnica::DistrictList& list) {
    if (list.empty()) __builtin_trap();
    std::string text(key);
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] < 0 || list[i] >= districts.Count()) __builtin_trap();
      if (i > 0 && list[i - 1] >= list[i]) __builtin_trap();
      text += "|" + district_keys[list[i]];
    }
    lists.emplace_back(zestawnica::SortKey(key), text);
  });
  std::sort(lists.begin(), lists.end());
  std::string outcome;
  for (const std::string& key : district_keys) outcome += key + "\n";
  for (const auto& [sort_key, text] : lists) outcome += text + "\n";
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  zestawnica::LoadedText lines;
  lines.LoadBytes(std::string_view(reinterpret_cast<const char*>(bytes), size));
  if (Outcome(lines, zestawnica::ReadParcelsOptions().two_threads_from) != Outcome(lines, 1)) __builtin_trap();
  return 0;
}
