// What the parcels file tells: the districts, and the districts of each
// point.
#ifndef ZESTAWNICA_PARCELS_PARCELS_H_
#define ZESTAWNICA_PARCELS_PARCELS_H_

#include <cstdint>
#include <string_view>

#include "keys/keyed_store.h"
#include "parcels/district_list.h"

namespace zestawnica {

// District numbers padded to 4 bytes, each with its district index: 0, 1,
// 2... in the order of first appearance in the parcels file.
using DistrictIndex = KeyedStore<int32_t>;

// Point numbers, each with the ascending district indexes of the parcels
// that it bounds, met in the parcels file or in one part of it.
using PointLists = KeyedStore<DistrictList>;

// The points of the whole parcels file. A file read in two parts by two
// threads keeps the points of the first part in first and those met only
// in the second in second; a point met in both has its whole list in first,
// and an empty one in second, which is never asked.
struct PointMembership {
  // The districts of point, or nullptr when it bounds no parcel.
  const DistrictList* Find(std::string_view point) const {
    const DistrictList* list = first.Find(point);
    return list != nullptr ? list : second.Find(point);
  }

  // Calls f(key, list) for every point once, first's then second's.
  template <typename F>
  void ForEach(F&& f) {
    first.ForEach(f);
    second.ForEach([&](std::string_view key, DistrictList& list) {
      if (!list.empty()) f(key, list);
    });
  }

  int32_t Count() const { return first.Count() + second.Count() - in_both; }

  void Clear() {
    first.Clear();
    second.Clear();
    in_both = 0;
  }

  PointLists first;
  PointLists second;
  int32_t in_both = 0;  // the points with an empty list in second
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_PARCELS_PARCELS_H_
