/*
 * Checks the two functions of working_data: ProgramDirOf on path strings alone, with no file
 * touched, and FreeMemory on a WorkingData filled by hand.
 */
#include "app/working_data.h"

#include <gtest/gtest.h>

namespace zestawnica {
namespace {

TEST(ProgramDirOfTest, CutsAfterTheLastSlash) {
  const std::pair<std::string, std::string> cases[] = {
      {"/usr/local/bin/zestawnica", "/usr/local/bin"},
      {"/zestawnica", "/"},
      {"//zestawnica", "//"},
      {"bin/zestawnica", "bin"},
      {"zestawnica", ""},
  };
  for (const auto& [path, directory] : cases) EXPECT_EQ(ProgramDirOf(path), directory) << path;
}

#ifdef _WIN32
TEST(ProgramDirOfTest, WindowsTakesEitherSeparator) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\Program Files\\Zestawnica\\zestawnica.exe", "C:\\Program Files\\Zestawnica"},
      {"C:\\zestawnica.exe", "C:\\"},  // without its "\" the drive's working folder
      {"C:/x\\zestawnica.exe", "C:/x"},
      {"\\\\?\\C:\\x\\zestawnica.exe", "\\\\?\\C:\\x"},
  };
  for (const auto& [path, directory] : cases) EXPECT_EQ(ProgramDirOf(path), directory) << path;
}
#endif

TEST(FreeMemoryTest, EmptiesLinesAndFreesDictionariesButKeepsEntries) {
  WorkingData data;
  data.parcel_lines.LoadBytes("a\nb\n");
  data.point_lines.LoadBytes("c\n");
  data.catalogue.Append("NR");
  const int32_t coded = data.catalogue.Append("ZNAK");
  data.catalogue.entry(coded).enabled = true;
  data.catalogue.entry(coded).ticked = true;
  data.catalogue.entry(coded).dictionary = std::make_unique<CodeDictionary>();
  // This entry's flags are not set here: FreeMemory must free by position, whatever the flags say.
  const int32_t disabled_with_dictionary = data.catalogue.Append("X");
  data.catalogue.entry(disabled_with_dictionary).dictionary = std::make_unique<CodeDictionary>();

  FreeMemory(data);

  EXPECT_TRUE(data.parcel_lines.Bytes().empty());
  EXPECT_TRUE(data.point_lines.Bytes().empty());
  // Asserted, since the loop below indexes three entries.
  ASSERT_EQ(data.catalogue.Count(), 3);
  // The first entry was given no dictionary, so resetting an empty pointer is covered too.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(data.catalogue.entry(i).dictionary, nullptr);
  EXPECT_TRUE(data.catalogue.entry(coded).ticked);
  EXPECT_TRUE(data.catalogue.entry(coded).enabled);
}

}  // namespace
}  // namespace zestawnica
