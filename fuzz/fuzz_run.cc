// The whole statistics run on arbitrary files. The input is a tick mask
// (one byte), the length of the parcels file (two bytes, little-endian),
// the parcels file and then the points file. The run must end in a report
// or an error of its own; a failed run leaves no file behind.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/commands.h"
#include "app/front_end.h"

namespace {

class SilentFrontEnd : public zestawnica::FrontEnd {
 public:
  void ShowProgress() override {}
  void HideProgress() override {}
  void SetProgressMinimum(int32_t) override {}
  void SetProgressMaximum(int32_t) override {}
  void SetProgressPosition(int32_t) override {}
  void ShowCatalogue(const zestawnica::Catalogue&) override {}
  void ShowMessage(const std::string&, Icon) override {}
  void ShowLoadError(const std::string&, const zestawnica::LoadError&) override { __builtin_trap(); }
};

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zestawnica-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) __builtin_trap();
    return pattern;
  }();
  return folder;
}

void Write(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 3) return 0;
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const unsigned mask = bytes[0];
  const size_t parcels_size = std::min<size_t>(bytes[1] | bytes[2] << 8, size - 3);
  const std::string parcels = Folder() + "/Dzialki.edz";
  const std::string points = Folder() + "/Punkty.acs";
  const std::string report = Folder() + "/wkz_zestawnica.txt";
  Write(parcels, input.substr(3, parcels_size));
  Write(points, input.substr(3 + parcels_size));
  std::filesystem::remove(report);

  zestawnica::WorkingData data;
  SilentFrontEnd front_end;
  // A file that loads is refused only when it is no points file.
  if (!zestawnica::ReadFiles(data, front_end, parcels, points)) return 0;
  for (int32_t position = 0; position < data.catalogue.Count(); ++position) {
    zestawnica::AttributeEntry& entry = data.catalogue.entry(position);
    entry.ticked = entry.enabled && (mask >> (position % 8) & 1);
  }
  bool failed = false;
  try {
    zestawnica::RunStatistics(data, front_end, {report, -1, "wkz_zestawnica.txt"});
  } catch (const zestawnica::Error&) {
    failed = true;
  }
  const auto files = std::distance(std::filesystem::directory_iterator(Folder()),
                                   std::filesystem::directory_iterator());
  if (files != (failed ? 2 : 3)) __builtin_trap();
  return 0;
}
