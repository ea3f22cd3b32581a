#include "app/working_data.h"

namespace zestawnica {

void FreeMemory(WorkingData& data) {
  data.parcel_lines.Clear();
  data.point_lines.Clear();
  for (int32_t position = 0; position < data.catalogue.Count(); ++position) {
    data.catalogue.entry(position).dictionary.reset();
  }
}

std::string ProgramDirOf(std::string_view program_path) {
  const size_t slash = program_path.rfind('/');
  if (slash == std::string_view::npos) return std::string();
  std::string_view directory = program_path.substr(0, slash + 1);
  // A root keeps its "/": the directory is then "/" itself, or ends "//".
  if (directory.size() > 1 && directory[directory.size() - 2] != '/') directory.remove_suffix(1);
  return std::string(directory);
}

}  // namespace zestawnica
