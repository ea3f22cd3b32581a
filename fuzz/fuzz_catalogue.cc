// The points file reader on arbitrary bytes: the catalogue, its
// dictionaries and where its records start must keep their invariants.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/read_catalogue.h"
#include "load/loaded_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  zestawnica::LoadedText point_lines;
  // Loaded as a points file is: not looked at until read.
  point_lines.LoadBytes(std::string_view(reinterpret_cast<const char*>(bytes), size));
  const zestawnica::Catalogue catalogue = zestawnica::ReadCatalogue(point_lines);
  // The records start where a line starts: at the start of the bytes,
  // behind a line break or a NUL that ended the text, at such a NUL, or one
  // past the last byte when the last line has no break.
  const size_t at = catalogue.first_record();
  const bool line_start = at == 0 || at == size + 1 || (at < size && bytes[at] == '\0') ||
                          (at <= size && (bytes[at - 1] == '\n' || bytes[at - 1] == '\r' || bytes[at - 1] == '\0'));
  if (!line_start) __builtin_trap();
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const zestawnica::CodeDictionary* dictionary = catalogue.entry(position).dictionary.get();
    if (dictionary == nullptr) continue;
    // Every dictionary holds code "0"; its keys come out in order, once each.
    if (dictionary->Find("         0") == nullptr) __builtin_trap();
    dictionary->ForEachInOrder([&](std::string_view key, const std::string& description) {
      if (dictionary->Find(key) != &description) __builtin_trap();
    });
  }
  return 0;
}
