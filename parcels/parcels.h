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

// The parcels of one parcels file, as ReadParcels (parcels/read_parcels.h)
// reads them; read-only once read.
class Parcels {
 public:
  // No districts and no points.
  Parcels() = default;
  Parcels(const Parcels&) = delete;
  Parcels& operator=(const Parcels&) = delete;
  Parcels(Parcels&&) = default;
  Parcels& operator=(Parcels&&) = default;

  const DistrictIndex& districts() const { return districts_; }
  int32_t district_count() const { return districts_.Count(); }

  // The ascending indexes of the districts of the parcels that point
  // bounds, each once; nullptr when it bounds none. May be called from
  // several threads at once.
  const DistrictList* Find(std::string_view point) const {
    const DistrictList* list = points_.Find(point);
    return list != nullptr ? list : second_part_points_.Find(point);
  }

  // Calls f(point, districts) once for every point that bounds a parcel,
  // in no particular order. Sorts the keys: for checks, not for runs.
  template <typename F>
  void ForEachPoint(F&& f) const {
    points_.ForEachInOrder(f);
    second_part_points_.ForEachInOrder([&](std::string_view point, const DistrictList& list) {
      if (!list.empty()) f(point, list);
    });
  }

 private:
  friend class ParcelsReader;  // parcels/read_parcels.cc fills the stores
  using PointLists = KeyedStore<DistrictList>;

  DistrictIndex districts_;
  // Each point's districts, in one of two stores. A file read in two parts
  // by two threads keeps the points that only its second part met where
  // the second thread put them, as moving them over would cost a pass; a
  // point that both parts met has its whole list in points_ and an empty
  // one in second_part_points_.
  PointLists points_;
  PointLists second_part_points_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_PARCELS_PARCELS_H_
