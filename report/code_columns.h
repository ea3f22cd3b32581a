// The codes of a dictionary as a table's columns show them.
#ifndef ZESTAWNICA_REPORT_CODE_COLUMNS_H_
#define ZESTAWNICA_REPORT_CODE_COLUMNS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "text/pad_left.h"

namespace zestawnica {

// A code as its column shows it: the key without its padding and the
// description, each in the table's own form, and the code's number in the
// counts.
struct CodeColumn {
  std::string key;
  std::string description;
  int32_t number;
};

// The codes of dictionary in key order, the key (unpadded) and the
// description each given in the form shown(text) makes of them.
template <typename Shown>
std::vector<CodeColumn> CodeColumns(const CodeDictionary& dictionary, Shown shown) {
  std::vector<CodeColumn> columns;
  dictionary.ForEachNumberedInOrder([&](std::string_view key, int32_t number, const std::string& description) {
    columns.push_back({shown(Unpadded(key)), shown(description), number});
  });
  return columns;
}

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_CODE_COLUMNS_H_
