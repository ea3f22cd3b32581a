/*
 * Gives the tests scratch folders, whole-file reading and writing, and hand-made catalogue entries
 * with their counts. File names travel as UTF-8 strings and become std::filesystem paths through
 * PathOf at the point of use, so what TempDir::File returns can go straight to WriteWholeFile and
 * ReadWholeFile. Where a file cannot be opened or a folder cannot be made, a std::runtime_error
 * ends the test there.
 */
#include "test_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "load/line_walker.h"

namespace zestawnica::testing {

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.generic_u8string();
  return std::string(utf8.begin(), utf8.end());
}

TempDir::TempDir() {
  // A name no other test picks, made by this user alone and for this user
  // alone, as mkdtemp would.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "zestawnica-test-%08x", static_cast<unsigned>(random()));
    path_ = std::filesystem::temp_directory_path() / name;
    std::error_code failed;
    // False for an error and also for a folder that already exists, so a name in use leads to
    // another draw and an existing folder is not taken over.
    if (!std::filesystem::create_directory(path_, failed)) continue;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    return;
  }
  throw std::runtime_error("no temporary folder could be made");
}

std::string TempDir::File(const std::string& name) const { return Utf8Of(path_ / PathOf(name)); }

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken rights away from the folder, and without them its entries could not be
  // removed. The error_code forms keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) names.push_back(Utf8Of(item.path().filename()));
  // directory_iterator gives no fixed order; sorting by bytes lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  // An empty file sets failbit on content here, yet str() still gives the empty string.
  content << in.rdbuf();
  return content.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string Fixture(const std::string& relative) {
  return std::string(ZESTAWNICA_FIXTURES) + "/" + relative;
}

std::string PrintfNumber(double number) {
  // %g keeps six significant digits, so even -1.23457e-308 takes only 13 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

std::string WorkbookNumbersRead(const std::string& path) {
  // The raw XML is searched before openpyxl opens the book, so comma lines are printed even if
  // loading then fails. Only a whole value matches: <v>2,5</v> does, <v>1,2,3</v> does not.
  static constexpr char kProgram[] = R"(
import re, sys, zipfile, openpyxl
path = sys.argv[1]
with zipfile.ZipFile(path) as parts:
    for part in sorted(parts.namelist()):
        xml = parts.read(part).decode()
        for number in re.findall(r'="-?[0-9]+,[0-9]+"|<v>-?[0-9]+,[0-9]+</v>', xml):
            print("comma", part, number)
book = openpyxl.load_workbook(path)
first = book.worksheets[0]
print("width", first.column_dimensions["A"].width)
print("margins", first.page_margins.left, first.page_margins.top)
for label, value in book["Informacje"].iter_rows(values_only=True):
    if hasattr(value, "isoformat"):
        print("time %s: %s" % (label, value.isoformat()))
)";
  return ReadWithPython(kProgram, path);
}

int64_t CountLines(const LoadedText& text) {
  LineWalker walker(text);
  while (!walker.AtEnd()) walker.Read();
  return walker.position();
}

// The caller sets result.district_count, which counts must fit: with 2 districts, code number 1 in
// district 0 is counts[1 * 2 + 0]. Without a dictionary, codes and counts are ignored and the
// attribute's counts stay empty.
void AddTickedEntry(Catalogue& catalogue, TallyResult& result, const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& codes,
                    std::vector<int64_t> counts, bool with_dictionary) {
  const int32_t position = catalogue.Append(name);
  AttributeEntry& entry = catalogue.entry(position);
  entry.enabled = entry.ticked = true;
  AttributeCounts& attribute = result.attributes.emplace_back();
  attribute.attribute = position;
  if (!with_dictionary) return;
  entry.dictionary = std::make_unique<CodeDictionary>();
  for (const auto& [key, description] : codes) entry.dictionary->Add(key, description);
  attribute.counts = std::move(counts);
}

}  // namespace zestawnica::testing
