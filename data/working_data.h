// The data that the commands share: both input files as line stores, the
// cursor over the points file, the program's directory and the attribute
// catalogue with its code dictionaries; and the types of the two stores
// that the statistics command builds.
#ifndef ZESTAWNICA_DATA_WORKING_DATA_H_
#define ZESTAWNICA_DATA_WORKING_DATA_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/line_store.h"
#include "data/sorted_string_list.h"
#include "data/tasl.h"

namespace zestawnica {

// What a code dictionary holds for one code.
struct TDane {
  std::string Description;  // field 3 of the code's dictionary line
  TaSL Counts;              // one counter per district; empty until sized
};

// The codes of one coded attribute. Key: the code padded on the left with
// blanks to 10 bytes.
using CodeDictionary = SortedStringList<TDane>;

// District numbers padded to 4 bytes, each with its district index: 0, 1,
// 2... in the order of first appearance in the parcels file.
using DistrictIndex = SortedStringList<int32_t>;

// Point numbers, each with the ascending district indexes of the parcels
// that it bounds, met in the parcels file or in one part of it.
using PointLists = SortedStringList<TaSL>;

// The points of the whole parcels file. A file read in two parts by two
// threads keeps the points of the first part in first and those met only
// in the second in second; a point met in both has its whole list in first,
// and an empty one in second, which is never asked.
struct PointMembership {
  // The districts of point, or nullptr when it bounds no parcel.
  const TaSL* Find(std::string_view point) const {
    const TaSL* list = first.Find(point);
    return list != nullptr ? list : second.Find(point);
  }

  // Calls f(key, list) for every point once, first's then second's.
  template <typename F>
  void ForEach(F&& f) {
    first.ForEach(f);
    second.ForEach([&](std::string_view key, TaSL& list) {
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

// One attribute of the catalogue, standing for one field of a point record.
struct AttributeEntry {
  std::string name;                            // code page 1250 bytes
  bool enabled = false;                        // coded: may be ticked
  bool ticked = false;                         // the user's choice
  std::unique_ptr<CodeDictionary> dictionary;  // none until a dictionary names it
};

// The attribute catalogue: its entries in the order of the points file;
// position k (from 0) describes field k + 1 of every point record.
class Catalogue {
 public:
  Catalogue() = default;
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // Removes every entry, with its dictionary.
  void Clear() { entries_.clear(); }

  // Appends an unticked, disabled entry without a dictionary; returns its
  // position.
  int32_t Append(std::string_view name);

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

  // The entry at position. Throws IndexError outside 0 to Count() - 1.
  AttributeEntry& entry(int64_t position);
  const AttributeEntry& entry(int64_t position) const;

  // The position of the first entry whose name equals name byte for byte,
  // or -1.
  int32_t FindName(std::string_view name) const;

  // Whether any entry is ticked.
  bool AnyTicked() const;

 private:
  std::vector<AttributeEntry> entries_;
};

// Everything that lives from one reading of the files to the next.
struct WorkingData {
  WorkingData() = default;
  WorkingData(const WorkingData&) = delete;
  WorkingData& operator=(const WorkingData&) = delete;

  LineStore ParcelLines;
  LineStore PointLines;
  int32_t LineCursor = 0;  // next line of PointLines to read
  std::string ProgramDir;  // where the report goes
  Catalogue catalogue;
};

// Releases what a reading loaded: empties both line stores and frees every
// code dictionary. The catalogue entries stay, with their flags.
void FreeMemory(WorkingData& data);

// The directory of the program file whose full path is program_path: the
// path cut after its last "/", that "/" removed unless it is the root.
std::string ProgramDirOf(std::string_view program_path);

}  // namespace zestawnica

#endif  // ZESTAWNICA_DATA_WORKING_DATA_H_
