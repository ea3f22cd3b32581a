#include "report/sheet_names.h"

#include <gtest/gtest.h>

namespace zestawnica {
namespace {

// Names given in turn to one workbook whose "Do poprawy" and "Informacje"
// are reserved.
TEST(SheetNamesTest, ValidAndUnique) {
  SheetNames names({"Do poprawy", "Informacje"});
  const std::pair<std::string, std::string> cases[] = {
      {"ZRD", "ZRD"},
      {"zrd", "zrd (2)"},                    // letter case ignored
      {"ZRD", "ZRD (3)"},
      {"INFORMACJE", "INFORMACJE (2)"},      // a reserved name
      {"a[b]:c*d?e/f\\g", "a_b__c_d_e_f_g"},
      {"tab\there", "tab_here"},
      {"", "Arkusz"},
      {"'quoted'", "_quoted_"},
      {"ŻÓŁW", "ŻÓŁW"},
      {"żółw", "żółw (2)"},                  // Polish letters fold too
      {"STRASSE", "STRASSE"},
      {"Straße", "Straße (2)"},              // ß folds to ss
      {std::string(40, 'x'), std::string(31, 'x')},
      {std::string(35, 'x'), std::string(27, 'x') + " (2)"},
      {"ąęśćżźńółąęśćżźńółąęśćżźńółąęśćż", "ąęśćżźńółąęśćżźńółąęśćżźńółąęść"},  // 31 characters, not bytes
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(names.Name(text), name) << text;
}

}  // namespace
}  // namespace zestawnica
