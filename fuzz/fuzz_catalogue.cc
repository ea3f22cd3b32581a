// The points file reader on arbitrary bytes: the catalogue, its
// dictionaries and the cursor must keep their invariants.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/working_data.h"
#include "catalogue/read_catalogue.h"
#include "load/line_walker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  zestawnica::WorkingData data;
  data.point_lines.LoadBytes(std::string_view(reinterpret_cast<const char*>(bytes), size));
  zestawnica::ReadCatalogue(data);
  // The cursor lies on a line of the text, or at most two past its end.
  zestawnica::LineWalker lines(data.point_lines);
  while (!lines.AtEnd()) lines.Read();
  if (data.line_cursor < 0 || data.line_cursor > lines.position() + 2) __builtin_trap();
  for (int32_t position = 0; position < data.catalogue.Count(); ++position) {
    const zestawnica::CodeDictionary* dictionary = data.catalogue.entry(position).dictionary.get();
    if (dictionary == nullptr) continue;
    // Every dictionary holds code "0"; its keys come out in order, once each.
    if (dictionary->Find("         0") == nullptr) __builtin_trap();
    for (int32_t key = 0; key < dictionary->Count(); ++key) {
      if (dictionary->Find(dictionary->Key(key)) != &dictionary->Object(key)) __builtin_trap();
    }
  }
  return 0;
}
