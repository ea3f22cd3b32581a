/*
 * Checks the rules of the two file fields: reading a name out of a text, quoting it, preparing it
 * for loading, finding its folder and sharing files out. Most cases are tables of plain strings; a
 * temporary folder is made where the result depends on what exists on disk.
 */
#include "app/file_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace zestawnica {
namespace {

TEST(FileFieldsTest, TextNamesTheWholeExistingFileElseItsFirstWord) {
  testing::TempDir dir;
  const std::string blank = dir.File("z odstępem.edz");
  // The file has to exist: its name holds a blank and no quotes, so otherwise only the part before
  // the blank would come back.
  testing::WriteWholeFile(blank, "");
  EXPECT_EQ(FileNameOfText(blank), blank);  // exists: whole
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"a b", "a"},
      {"  a b", "a"},
      {"\"a b\" c", "a b"},
      {"\"/x y/z\"", "/x y/z"},
      {"x\"y z\"w v", "xy zw"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameOfText(c.text), c.name) << c.text;
}

// The text with its quotes is not itself the name of a file, so the last check goes through the
// splitting into words and shows that the quotes keep the blanks.
TEST(FileFieldsTest, ChosenFileQuotedOnlyWithABlank) {
  EXPECT_EQ(TextOfChosenFile("/a b/c"), "\"/a b/c\"");
  EXPECT_EQ(TextOfChosenFile("/ab/c"), "/ab/c");
  // Written and read back, a chosen file is the file.
  EXPECT_EQ(FileNameOfText(TextOfChosenFile("/nie ma/tego pliku.acs")), "/nie ma/tego pliku.acs");
}

TEST(FileFieldsTest, LoadNameDropsQuotesAndKeepsADashAFile) {
  EXPECT_EQ(LoadNameOf("a\"b\"c.edz"), "abc.edz");
  EXPECT_EQ(LoadNameOf("-"), "./-");
  // Quotes are removed before the name is compared with "-", so the quoted dash gets its folder
  // too.
  EXPECT_EQ(LoadNameOf("\"-\""), "./-");
  // Only a name that is exactly "-" is changed, not one that starts with it.
  EXPECT_EQ(LoadNameOf("-.edz"), "-.edz");
}

TEST(FileFieldsTest, NamedFolderOnlyForAnExistingFolder) {
  testing::TempDir dir;
  const std::string folder = testing::Utf8Of(dir.path());
  // The file nowy.edz is never created: the folder alone has to exist.
  EXPECT_EQ(testing::Utf8Of(testing::PathOf(NamedFolder(dir.File("nowy.edz")))), folder);
  EXPECT_EQ(NamedFolder("Dzialki.edz"), "");  // a bare name names none
  // The folder "brak" is not created, so nothing is named, although its own parent exists.
  EXPECT_EQ(NamedFolder(dir.File("brak/Dzialki.edz")), "");
}

// A name without a dot has no extension, and in "a.edz.txt" only the last one counts.
TEST(FileFieldsTest, KindByExtensionInAnyCase) {
  const struct {
    const char* name;
    FileKind kind;
  } cases[] = {
      {"a.edz", FileKind::kParcels}, {"C:/X/A.EDZ", FileKind::kParcels}, {"p.Acs", FileKind::kPoints},
      {"edz", FileKind::kOther},     {"a.edz.txt", FileKind::kOther},    {"a.ed", FileKind::kOther},
      {"", FileKind::kOther},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOfFile(c.name), c.kind) << c.name;
}

TEST(FileFieldsTest, FilesSharedOutByExtensionThenInOrder) {
  using Files = std::vector<std::string>;
  const struct {
    Files given;
    std::string parcels;
    std::string points;
    Files others;
  } cases[] = {
      {{"d.edz", "p.acs"}, "d.edz", "p.acs", {}},
      {{"p.acs", "d.edz"}, "d.edz", "p.acs", {}},           // a file manager's order
      {{"p.acs"}, "", "p.acs", {}},                         // alone, to its own field
      {{"a.txt", "b.txt", "c.txt"}, "a.txt", "b.txt", {"c.txt"}},
      {{"x.txt", "p.acs"}, "x.txt", "p.acs", {}},
      {{"d.edz", "e.edz"}, "d.edz", "e.edz", {}},           // the second fills the field left
      {{"d.edz", "e.edz", "p.acs"}, "d.edz", "p.acs", {"e.edz"}},
      {{}, "", "", {}},
  };
  // All three parts are compared, so a file that is lost or handed out twice shows up.
  for (const auto& c : cases) {
    const FieldFiles shared = ShareOutFiles(c.given);
    EXPECT_EQ(shared.parcels, c.parcels);
    EXPECT_EQ(shared.points, c.points);
    EXPECT_EQ(shared.others, c.others);
  }
}

}  // namespace
}  // namespace zestawnica
