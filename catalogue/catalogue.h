// The attribute catalogue of a points file: its attributes in file order,
// each with its ticked flag and, for a coded attribute, its code
// dictionary; and where the point records start.
#ifndef ZESTAWNICA_CATALOGUE_CATALOGUE_H_
#define ZESTAWNICA_CATALOGUE_CATALOGUE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keys/keyed_store.h"

namespace zestawnica {

// The width to which codes are padded on the left with blanks, in the
// dictionaries' keys and in the report.
inline constexpr int32_t kCodeWidth = 10;

// The codes of one coded attribute, each with its description (field 3 of
// its dictionary line). Key: the code padded on the left with blanks to
// kCodeWidth bytes. A code's number in the dictionary (in order of adding)
// names it in a tally's counts.
using CodeDictionary = KeyedStore<std::string>;

// One attribute of the catalogue, standing for one field of a point record.
struct AttributeEntry {
  std::string name;                            // code page 1250 bytes
  bool enabled = false;                        // coded: may be ticked
  bool ticked = false;                         // the user's choice
  std::unique_ptr<CodeDictionary> dictionary;  // none until a dictionary names it
};

// The attribute catalogue: its entries in the order of the points file;
// position k (from 0) describes field k + 1 of every point record. The
// front ends set the ticked flags; a run only reads it.
class Catalogue {
 public:
  Catalogue() = default;
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;
  Catalogue(Catalogue&&) = default;
  Catalogue& operator=(Catalogue&&) = default;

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

  // The byte offset in the points text where the first point record
  // starts, for a LineWalker to read the records from; at or past the end
  // of the text when no record follows the catalogue.
  size_t first_record() const { return first_record_; }
  void set_first_record(size_t offset) { first_record_ = offset; }

 private:
  std::vector<AttributeEntry> entries_;
  size_t first_record_ = 0;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_CATALOGUE_CATALOGUE_H_
