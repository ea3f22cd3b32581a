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
#ifdef _WIN32
  constexpr std::string_view kSeparators = "/\\";
  constexpr std::string_view kBeforeRootSeparator = "/\\:";  // "C:\" is a drive's root
#else
  constexpr std::string_view kSeparators = "/";
  constexpr std::string_view kBeforeRootSeparator = "/";
#endif
  const size_t slash = program_path.find_last_of(kSeparators);
  if (slash == std::string_view::npos) return std::string();
  std::string_view directory = program_path.substr(0, slash + 1);
  // A root keeps its separator: the directory is then "/" itself, or ends
  // "//" (or, on Windows, ":\").
  if (directory.size() > 1 && kBeforeRootSeparator.find(directory[directory.size() - 2]) == std::string_view::npos) {
    directory.remove_suffix(1);
  }
  return std::string(directory);
}

}  // namespace zestawnica
