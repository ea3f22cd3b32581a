// What the commands share from one reading of the files to the next: both
// input files as loaded, the program's folder and the attribute catalogue.
#ifndef ZESTAWNICA_APP_WORKING_DATA_H_
#define ZESTAWNICA_APP_WORKING_DATA_H_

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "load/loaded_text.h"

namespace zestawnica {

// Everything that lives from one reading of the files to the next.
struct WorkingData {
  WorkingData() = default;
  WorkingData(const WorkingData&) = delete;
  WorkingData& operator=(const WorkingData&) = delete;

  LoadedText parcel_lines;
  LoadedText point_lines;
  std::string parcels_name;  // as the parcels file was loaded, for errors
  std::string points_name;   // as the points file was loaded
  std::string program_dir;  // where the report goes
  Catalogue catalogue;
};

// Releases what a reading loaded: empties both loaded texts and frees every
// code dictionary. The catalogue entries stay, with their flags.
void FreeMemory(WorkingData& data);

// The directory of the program file whose full path is program_path: the
// path cut after its last "/" (on Windows "/" or "\"), that separator
// removed unless it ends a root ("/", "C:\").
std::string ProgramDirOf(std::string_view program_path);

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_WORKING_DATA_H_
