/*
 * Keeps the entries in one vector that only grows at its end here, so a position from Append stays
 * good for entry and FindName.
 */
#include "catalogue/catalogue.h"

#include "text/error.h"

namespace zestawnica {

int32_t Catalogue::Append(std::string_view name) {
  // May reallocate the vector, which invalidates references that entry returned earlier.
  entries_.emplace_back().name = std::string(name);
  return Count() - 1;
}

AttributeEntry& Catalogue::entry(int64_t position) {
  // Compared before indexing, as the vector's own operator[] checks no bounds.
  if (position < 0 || position >= Count()) throw IndexError(position);
  return entries_[position];
}

const AttributeEntry& Catalogue::entry(int64_t position) const {
  if (position < 0 || position >= Count()) throw IndexError(position);
  return entries_[position];
}

int32_t Catalogue::FindName(std::string_view name) const {
  for (int32_t position = 0; position < Count(); ++position) {
    if (entries_[position].name == name) return position;
  }
  return -1;
}

bool Catalogue::AnyTicked() const {
  for (const AttributeEntry& entry : entries_) {
    if (entry.ticked) return true;
  }
  return false;
}

}  // namespace zestawnica
