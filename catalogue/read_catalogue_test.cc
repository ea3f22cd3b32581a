#include "catalogue/read_catalogue.h"

#include <gtest/gtest.h>

#include "load/loaded_text.h"

namespace zestawnica {
namespace {

// Loads lines joined with CR LF as the text of a points file.
void LoadLines(const std::vector<std::string>& lines, LoadedText* point_lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  point_lines->LoadBytes(bytes);
}

// The catalogue of a points file of lines joined with CR LF.
Catalogue Read(const std::vector<std::string>& lines) {
  LoadedText point_lines;
  LoadLines(lines, &point_lines);
  return ReadCatalogue(point_lines);
}

// The dictionary of the entry at position as "key=description" pairs in
// key order; "none" without one.
std::string Dictionary(const Catalogue& catalogue, int32_t position) {
  const CodeDictionary* dictionary = catalogue.entry(position).dictionary.get();
  if (dictionary == nullptr) return "none";
  std::string text;
  dictionary->ForEachInOrder([&](std::string_view key, const std::string& description) {
    text += "[" + std::string(key) + "=" + description + "]";
  });
  return text;
}

TEST(ReadCatalogueTest, TheOverviewExample) {
  int section1_calls = 0;
  const std::string bytes = "NR,,1,\r\nZNAK,,5,\r\n**\r\nZNAK,1,kamien,\r\nZNAK,2,rurka,\r\n****\r\n73,2\r\n";
  LoadedText point_lines;
  point_lines.LoadBytes(bytes);
  const Catalogue catalogue = ReadCatalogue(point_lines, [&](const Catalogue& entries_read) {
    ++section1_calls;
    EXPECT_EQ(entries_read.Count(), 2);
    EXPECT_EQ(entries_read.entry(1).dictionary, nullptr);  // not read yet
  });
  EXPECT_EQ(section1_calls, 1);
  ASSERT_EQ(catalogue.Count(), 2);
  EXPECT_EQ(catalogue.entry(0).name, "NR");
  EXPECT_FALSE(catalogue.entry(0).enabled);
  EXPECT_EQ(catalogue.entry(1).name, "ZNAK");
  EXPECT_TRUE(catalogue.entry(1).enabled);
  EXPECT_FALSE(catalogue.entry(1).ticked);
  EXPECT_EQ(Dictionary(catalogue, 0), "none");
  EXPECT_EQ(Dictionary(catalogue, 1), "[         0=][         1=kamien][         2=rurka]");
  EXPECT_EQ(catalogue.first_record(), bytes.find("73,2"));
}

// The first record is the line behind the "****" line, or none (the end
// of the text) when that marker is missing.
TEST(ReadCatalogueTest, EndMarkersAndTheFirstRecord) {
  struct Case {
    std::vector<std::string> lines;
    int32_t entries;
    size_t first_record_line;  // lines.size() for none
  };
  const Case cases[] = {
      {{"**", "A,1,x", "****", "r"}, 0, 3},              // no catalogue
      {{" \t** ", "\t**** ", "r"}, 0, 2},                // markers with blanks around
      {{"\"**\"", "***", "*****", "****", "**"}, 4, 5},  // not markers; "****" in section 1
      {{"A,,5", "**", "A,1,x"}, 1, 3},                   // no "****"
      {{"A,,5", "**", "****"}, 1, 3},                    // empty section 3
  };
  for (const Case& c : cases) {
    const Catalogue catalogue = Read(c.lines);
    size_t offset = 0;
    for (size_t line = 0; line < c.first_record_line; ++line) offset += c.lines[line].size() + 2;
    EXPECT_EQ(catalogue.Count(), c.entries) << c.lines.size();
    EXPECT_EQ(catalogue.first_record(), offset) << c.lines.size();
  }
}

// A text without its "**" line, a parcels file or an empty file, is no
// points file: nothing of it is listed.
TEST(ReadCatalogueTest, NoCatalogueEndIsNoPointsFile) {
  const std::vector<std::string> cases[] = {
      {"12-45/3", "x", "3", "71 5.0 7.0", "72 6.0 7.0", "73 6.0 8.0", "x"},
      {"A,,5", "B,,5", "****", "r"},
      {"A,,5", "\"**\"", "***"},
      {},
  };
  for (const std::vector<std::string>& lines : cases) {
    LoadedText point_lines;
    LoadLines(lines, &point_lines);
    bool listed = false;
    EXPECT_THROW(ReadCatalogue(point_lines, [&](const Catalogue&) { listed = true; }), NotPointsFileError)
        << lines.size();
    EXPECT_FALSE(listed);
  }
}

TEST(ReadCatalogueTest, EnabledOnlyWhenField3IsExactly5) {
  const Catalogue catalogue = Read({"A,,5", "B,, 5", "C,,5,rest,with,commas", "D,x,\"5\"", "", "E", "F,5", "G,,55",
              "\"  H \",,5 ", "**", "****"});
  const std::vector<std::pair<std::string, bool>> expected = {
      {"A", true}, {"B", false}, {"C", true}, {"D", true}, {"", false},
      {"E", false}, {"F", false}, {"G", false}, {"  H ", true}};
  ASSERT_EQ(catalogue.Count(), static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(catalogue.entry(i).name, expected[i].first) << i;
    EXPECT_EQ(catalogue.entry(i).enabled, expected[i].second) << i;
  }
}

TEST(ReadCatalogueTest, RunsReplaceDictionaries) {
  const Catalogue catalogue = Read({"A,,5", "B,,5", "C,,1", "A,,5", "**",
              "A,1,a1", "A,2,a2", "B,3,b3", "A,4,a4",  // A, A, B, A: the third run replaces
              "C,7,c7",                                // a disabled entry gets its dictionary
              "X,9,x9", "X,8,x8",                      // no such entry: passed over
              "****"});
  EXPECT_EQ(Dictionary(catalogue, 0), "[         0=][         4=a4]");
  EXPECT_EQ(Dictionary(catalogue, 1), "[         0=][         3=b3]");
  EXPECT_EQ(Dictionary(catalogue, 2), "[         0=][         7=c7]");
  EXPECT_EQ(Dictionary(catalogue, 3), "none");  // second entry of the same name
}

TEST(ReadCatalogueTest, BlankLinesInSection2) {
  const Catalogue catalogue = Read({"A,,5", "**", "", "", ",1,x", "A,1,one", "", "A,2,two", "****"});
  // Blank lines before the first run are passed over; one inside a run
  // ends it, and the next run of A replaces the dictionary.
  EXPECT_EQ(Dictionary(catalogue, 0), "[         0=][         2=two]");
}

TEST(ReadCatalogueTest, CodesAndDescriptions) {
  const Catalogue catalogue = Read({"A,,5", "**",
              "A,9,early",
              "a,5,other name",                   // letter case counts: a run of no entry
              "A,0,zero",                         // A again: a new dictionary, code 0 described
              "A,1,first", "A,1,second",          // the same code: the later description
              "A,x,small", "A,X,capital",         // letter case: the same code
              "A,  7,leading", "A,7 ,trailing",   // leading blanks vanish, trailing stay
              "A,\"12\",\"quoted, with comma\"",  // quotes removed, cut at the comma
              "A,12345678901,long",               // longer than 10: whole
              "A,33",                             // no description
              "A",                                // no code: passed over
              "\"A\",\"44\",d\xB3ugi\"\"",
              "****"});
  EXPECT_EQ(Dictionary(catalogue, 0),
            "[         0=zero][         1=second][         7=leading][         x=capital]"
            "[        12=quoted][        33=][        44=d\xB3ugi][        7 =trailing]"
            "[12345678901=long]")
      << "in collation order: blanks first, digits, then letters";
}

}  // namespace
}  // namespace zestawnica
