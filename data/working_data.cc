/*
 * Keeps catalogue entries addressed by position, with the bounds checked on access, releases the
 * loaded data, and cuts the directory out of a program path.
 */
#include "data/working_data.h"

#include "funkcje/error.h"

namespace zestawnica {

int32_t Catalogue::Append(std::string_view name) {
  // Growing the vector may move the entries, so references taken from entry() before this call may
  // no longer hold.
  entries_.emplace_back().name = std::string(name);
  return Count() - 1;
}

AttributeEntry& Catalogue::entry(int64_t position) {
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

void FreeMemory(WorkingData& data) {
  data.ParcelLines.Clear();
  data.PointLines.Clear();
  for (int32_t position = 0; position < data.catalogue.Count(); ++position) {
    // A null pointer is also the state of a newly appended entry.
    data.catalogue.entry(position).dictionary.reset();
  }
}

std::string ProgramDirOf(std::string_view program_path) {
  const size_t slash = program_path.rfind('/');
  if (slash == std::string_view::npos) return std::string();
  // The slash is kept at first so that the root can be told apart: "/opt/prog" gives "/opt", but
  // "/prog" gives "/".
  std::string_view directory = program_path.substr(0, slash + 1);
  // A root keeps its "/": the directory is then "/" itself, or ends "//".
  if (directory.size() > 1 && directory[directory.size() - 2] != '/') directory.remove_suffix(1);
  return std::string(directory);
}

}  // namespace zestawnica
