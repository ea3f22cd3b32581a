/*
 * Runs the command-line tool through the fixture's Run and checks what a caller can observe: the
 * exit status, the bytes on both streams and the files left in dir. A test first puts its own
 * Dzialki.edz or Punkty.acs there when the fixture's inputs do not fit, then runs the tool and
 * reads back out.txt, the workbook or the list. Two helpers, CrLfLines and RowsOfTheTextTables,
 * rebuild the csv table from a text report, so that the two formats can be checked against each
 * other. Runs within a test share dir, so an output stays for the next run unless it is replaced
 * or removed.
 */
#include "app/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli_test_fixture.h"
#include "test_support.h"
#include "text/cp1250.h"

namespace zestawnica {
namespace {

// Naming ZNAK and ticking all attributes must give the same bytes, because ZNAK is the one coded
// attribute in the default catalogue, as ListsTheCatalogue shows.
TEST_F(CliTest, WritesTheReport) {
  const Outcome outcome = Run(With({"--attribute", "ZNAK"}));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")),
            testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
  EXPECT_EQ(Run(With({"--all-attributes"})).status, 0);
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")),
            testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
}

TEST_F(CliTest, ListsTheCatalogue) {
  // The catalogue goes to standard output as tab-separated lines: index from 0, name, coded or
  // not, and a number that is 0 for the uncoded NR.
  const Outcome outcome = Run({"--parcels", "Dzialki.edz", "--points", "Punkty.acs", "--list"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "0\tNR\tniekodowany\t0\n1\tZNAK\tkodowany\t4\n");
}

TEST_F(CliTest, ExitStatuses) {
  // A marker stands in for an earlier report. The failing runs must leave it alone, so one check
  // after the loop covers all the rows.
  testing::WriteWholeFile(dir.File("out.txt"), "earlier");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err_part;
  };
  // Status 2 is for a call that cannot be carried out as given, status 1 for input files that are
  // missing or of the wrong kind. NR and ZNAKI can be judged only against the catalogue in the
  // points file, yet they still count as usage errors. The bytes C4 85 are one UTF-8 letter, and
  // the message must name it whole, although short options are scanned byte by byte. The row with
  // missing.edz gives neither points nor output and still fails with status 1 for the parcels.
  const Case cases[] = {
      {With({}), 2, "nie podano atrybutu"},
      {With({"--attribute", "NR"}), 2, "ZNAK"},                // not coded: lists what can be ticked
      {With({"--attribute", "ZNAKI"}), 2, "\"ZNAKI\" nie jest atrybutem kodowanym. Można zaznaczyć:\n  ZNAK\n"},
      {With({"--attribute", "ZNAK", "--bogus"}), 2, "--bogus"},
      {{"-A", "--attribute"}, 2, "opcja --attribute wymaga wartości."},
      {{"-A", "--parcels", "Dzialki.edz", "--points", "Punkty.acs", "--output="}, 2, "pusta nazwa pliku wyniku"},
      {With({"-A", "-\xC4\x85"}), 2, "nieznana opcja w -\xC4\x85."},
      {With({"-A", "--diagnostics="}), 2, "pusta nazwa pliku listy"},
      {With({"-A", "-f", "xlsx", "-e", "utf-8"}), 2, "--encoding nie łączy się z --format xlsx"},
      {{"-A", "--output=x.txt", "--diagnostics=x.txt"}, 2, "do tego samego pliku"},
      {{"--list", "--diagnostics=list.csv"}, 2, "--diagnostics"},
      {With({"-A", "-f", "ods"}), 2, "można podać text, csv albo xlsx"},
      {{"--attribute", "ZNAK", "--parcels", "missing.edz"}, 1, "missing.edz: nie ma takiego pliku ani folderu\n"},
      {{"--attribute", "ZNAK", "--parcels", "Dzialki.edz", "--points", "missing.acs", "-o", "out.txt"},
       1, "missing.acs: nie ma takiego pliku ani folderu\n"},
      {{"--attribute", "ZNAK", "--parcels", "Dzialki.edz", "--points", "Dzialki.edz", "-o", "out.txt"},
       1, "Dzialki.edz: to nie jest plik punktów (brak wiersza „**”, który kończy listę atrybutów)\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(outcome.err.find(c.err_part), std::string::npos) << outcome.err;
  }
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "earlier");

  // The third line is where the number of points belongs, so "-" there gives an error at :3. This
  // compares the whole error stream, while the table above looks for a part of it.
  testing::WriteWholeFile(dir.File("Dzialki.edz"), "12-1\r\nx\r\n-\r\n");
  const Outcome failed = Run(With({"--attribute", "ZNAK"}));
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "zestawnica-cli: " + dir.File("Dzialki.edz") + ":3: '-' is not a valid integer value\n");
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "earlier");
}

// A workbook or a list that cannot be written fails the run, naming its
// file, and leaves the earlier workbook and list as they were; a workbook
// is never shown on a terminal.
TEST_F(CliTest, WorkbookAndListFailuresLeaveEarlierFiles) {
  // Both outputs exist beforehand, so that a run which replaces one of them before finding that
  // the other cannot be written is caught.
  testing::WriteWholeFile(dir.File("out.xlsx"), "earlier workbook");
  testing::WriteWholeFile(dir.File("list.csv"), "earlier list");
  const std::string list = "--diagnostics=" + dir.File("list.csv");
  const std::string missing_folder = dir.File("missing/list.csv");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // The rows fail at different places: the workbook's folder, the list's folder, and an input. In
  // the second row the workbook itself could be written, yet it must stay as it was because the
  // list cannot.
  const Case cases[] = {
      {{"-A", "-f", "xlsx", "--parcels", "Dzialki.edz", "--points", "Punkty.acs", "-o", "missing/out.xlsx", list},
       1, dir.File("missing/out.xlsx") + ": nie ma takiego pliku ani folderu\n"},
      {{"-A", "-f", "xlsx", "--parcels", "Dzialki.edz", "--points", "Punkty.acs", "-o", "out.xlsx",
        "--diagnostics=" + missing_folder},
       1, missing_folder + ": nie ma takiego pliku ani folderu\n"},
      {{"-A", "-f", "xlsx", "--parcels", "missing.edz", "--points", "Punkty.acs", "-o", "out.xlsx", list},
       1, dir.File("missing.edz") + ": nie ma takiego pliku ani folderu\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, "zestawnica-cli: " + c.err);
    EXPECT_EQ(testing::ReadWholeFile(dir.File("out.xlsx")), "earlier workbook");
    EXPECT_EQ(testing::ReadWholeFile(dir.File("list.csv")), "earlier list");
  }
  // The tool must not create the folder it was pointed at.
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));

  // The terminal is simulated by the flag, so the refusal is tested without a real one. It is a
  // usage error, and no byte of the workbook may reach standard output.
  ProgressDisplay terminal;
  terminal.out_is_terminal = true;
  const Outcome shown = Run({"-A", "-f", "xlsx", "--parcels", "Dzialki.edz", "--points", "Punkty.acs", "--output=-"}, terminal);
  EXPECT_EQ(shown.status, 2);
  EXPECT_NE(shown.err.find("skoroszytu xlsx nie wypisuję na terminal"), std::string::npos) << shown.err;
  EXPECT_TRUE(shown.out.empty());

  // Written, the workbook is a ZIP archive and the list a table.
  EXPECT_EQ(Run({"-A", "-f", "xlsx", "--parcels", "Dzialki.edz", "--points", "Punkty.acs", "-o", "out.xlsx", list}).status,
            0);
  // These four bytes are the signature of a ZIP local file header, with which a non-empty archive
  // normally starts.
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.xlsx")).substr(0, 4), "PK\x03\x04");
  // The list starts with the UTF-8 byte order mark, and its columns are parted by semicolons.
  // Comparing a prefix leaves the rows below the header open.
  const std::string header = "\xEF\xBB\xBFlinia;punkt;atrybut;wartość;powód;rekord\r\n";
  EXPECT_EQ(testing::ReadWholeFile(dir.File("list.csv")).substr(0, header.size()), header);
}

// Every form getopt_long knows, and the calls it refuses. Each line on the
// error stream starts with the program's name, or continues a message.
TEST_F(CliTest, OptionForms) {
  const std::string parcels = dir.File("Dzialki.edz");
  const std::string points = dir.File("Punkty.acs");
  const std::string out = dir.File("out.txt");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // the whole error stream
  };
  const std::string written = "zestawnica-cli: Wynik zapisałem do pliku " + out + "\n";
  // The leading line break ends the message this is appended to, so a refused call yields two
  // lines, both starting with the program's name.
  const std::string usage = "\nzestawnica-cli: opis opcji: zestawnica-cli --help\n";
  const std::string list_alone =
      "zestawnica-cli: --list wypisuje atrybuty na standardowe wyjście i nie łączy się z opcjami --attribute, "
      "--all-attributes, --output, --format, --encoding ani --diagnostics." + usage;
  // A long name may be cut short while it fits one option: --par and --all work, but --p fits both
  // --parcels and --points and is refused with both listed. In -Aqo the last letter takes the next
  // argument as its value. After "--" even -d is an operand. Quiet runs that succeed leave the
  // error stream empty.
  const Case cases[] = {
      {{"-d", parcels, "-p", points, "-a", "ZNAK", "-o", out}, 0, written},
      {{"--parcels=" + parcels, "--points=" + points, "--attribute=ZNAK", "--output=" + out}, 0, written},
      {{"-d" + parcels, "-p" + points, "-aZNAK", "-o" + out}, 0, written},
      {{"--par", parcels, "--poi", points, "--all", "--out", out}, 0, written},
      {{"-Aqo", out, "-d", parcels, "-p", points}, 0, ""},
      {{"--quiet", "-A", "-o", out, "-d", parcels, "-p", points}, 0, ""},
      // Options after an operand are still options; the operand is refused.
      {{"-A", "stray", "-o", out}, 2, "zestawnica-cli: nieoczekiwany argument: stray." + usage},
      {{"-A", "-o", out, "--", "-d"}, 2, "zestawnica-cli: nieoczekiwany argument: -d." + usage},
      {{"--p", parcels, "-A"}, 2, "zestawnica-cli: niejednoznaczna opcja --p; pasuje do: --parcels, --points." + usage},
      {{"--a=X"}, 2, "zestawnica-cli: niejednoznaczna opcja --a; pasuje do: --attribute, --all-attributes." + usage},
      {{"--bogus", "-A"}, 2, "zestawnica-cli: nieznana opcja --bogus." + usage},
      {{"-A", "-z"}, 2, "zestawnica-cli: nieznana opcja -z." + usage},
      {{"--list=yes"}, 2, "zestawnica-cli: opcja --list nie przyjmuje wartości." + usage},
      {{"-A", "-o"}, 2, "zestawnica-cli: opcja -o wymaga wartości." + usage},
      {{"-A", "--output"}, 2, "zestawnica-cli: opcja --output wymaga wartości." + usage},
      {{"--list", "--attribute", "ZNAK"}, 2, list_alone},
      {{"-l", "-A"}, 2, list_alone},
      {{"-l", "-o", out}, 2, list_alone},
      {{"-l", "-f", "csv"}, 2, list_alone},
      {{"-l", "-e", "utf8"}, 2, list_alone},
      {{"-d", "-", "-p", "-", "-A"}, 2,
       "zestawnica-cli: tylko jeden z plików można czytać ze standardowego wejścia (\"-\")." + usage},
      {{"-d", parcels, "-p", points, "-a", "ZNAK", "-o", out, "-e", "UTF8", "-q"}, 0, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    ::unlink(out.c_str());
    // With the old output removed, a matching file after this run must have been written by it.
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, c.err);
    // The last row asks for UTF-8, while the example report is what the default encoding gives, so
    // it is left out of the comparison by its closing -q. The other quiet rows end in a path and
    // are still compared.
    if (c.status == 0 && c.args.back() != "-q") {
      EXPECT_EQ(testing::ReadWholeFile(out),
                testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
    }
  }
}

// Attribute names meet the catalogue's as keys do: letter case ignored,
// Polish letters and accents kept apart.
TEST_F(CliTest, AttributeNamesCompareAsKeys) {
  testing::WriteWholeFile(dir.File("Punkty.acs"), kPolishPoints);
  for (const char* name : {"ZNAK_ŁĄKA", "znak_łąka", "Znak_Łąka"}) {
    const Outcome outcome = Run(With({"-a", name}));
    EXPECT_EQ(outcome.status, 0) << name << outcome.err;
  }
  // Without its accents the name is a different key, so it is refused. The message quotes the name
  // as typed and offers the catalogue's own spelling.
  const Outcome unaccented = Run(With({"-a", "znak_laka"}));
  EXPECT_EQ(unaccented.status, kExitUsage);
  EXPECT_NE(unaccented.err.find("\"znak_laka\" nie jest atrybutem kodowanym. Można zaznaczyć:\n  ZNAK_ŁĄKA\n"),
            std::string::npos)
      << unaccented.err;
}

// A name ticks one attribute: the first of exactly that name, and only
// when there is none, the first that equals it as a key; the attribute so
// found must be coded. Each line of the table is a catalogue, the name
// given, and the names of the blocks the report holds ("" for a usage
// error).
TEST_F(CliTest, ANameTicksOneAttribute) {
  struct Case {
    std::string catalogue;
    std::string codes;
    std::string name;
    std::vector<std::string> blocks;
  };
  // In the first three rows both entries are coded, so spelling alone decides: "Znak" matches
  // neither exactly and falls back to the first key match, "znak". In the fifth row the first
  // exact X is uncoded, and the search must not go on to the coded X behind it. In the last row
  // the exact X likewise rules out the coded x.
  const Case cases[] = {
      {"znak,,5,\r\nZNAK,,5,\r\n", "ZNAK,1,a,\r\n", "ZNAK", {"ZNAK"}},
      {"znak,,5,\r\nZNAK,,5,\r\n", "ZNAK,1,a,\r\n", "znak", {"znak"}},
      {"znak,,5,\r\nZNAK,,5,\r\n", "ZNAK,1,a,\r\n", "Znak", {"znak"}},
      {"X,,5,\r\nX,,1,\r\n", "X,1,a,\r\n", "X", {"X"}},
      {"X,,1,\r\nX,,5,\r\n", "X,1,a,\r\n", "X", {}},  // the first X is not coded
      {"X,,1,\r\nx,,5,\r\n", "x,1,a,\r\n", "x", {"x"}},
      {"X,,1,\r\nx,,5,\r\n", "x,1,a,\r\n", "X", {}},  // X itself is not coded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.catalogue + " -a " + c.name);
    // A points file is the catalogue, a line "**", the code descriptions and a line "****"; no
    // records follow here.
    testing::WriteWholeFile(dir.File("Punkty.acs"), c.catalogue + "**\r\n" + c.codes + "****\r\n");
    const Outcome outcome = Run(With({"-a", c.name}));
    EXPECT_EQ(outcome.status, c.blocks.empty() ? kExitUsage : kExitSuccess) << outcome.err;
    // After a usage error out.txt may still hold an earlier row's report, so it must not be read.
    if (c.blocks.empty()) continue;
    // A block's name is the line behind a single empty line.
    std::istringstream report(testing::ReadWholeFile(dir.File("out.txt")));
    std::vector<std::string> blocks;
    // A non-empty start value keeps the report's first line from passing for a block name.
    std::string before = "-";
    for (std::string line; std::getline(report, line);) {
      // getline cuts at LF and leaves the CR, which would make an empty line look filled.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (before.empty() && !line.empty() && line[0] != '|') blocks.push_back(line);
      before = line;
    }
    EXPECT_EQ(blocks, c.blocks);
  }
}

// An error in the parcels file names the file and the line, in either part
// of a file read by two threads (a file of a megabyte or more).
TEST_F(CliTest, ErrorsNameTheFileAndLine) {
  std::string large;
  int64_t lines = 0;
  // The loop stops once the text reaches 1.5 MiB, 1,572,864 bytes, enough for the two-thread
  // reading. A record is five lines: parcel, x, point count, one point, x.
  for (int record = 0; large.size() < (size_t{3} << 20) / 2; ++record, lines += 5) {
    large += "3-1\r\nx\r\n1\r\n" + std::to_string(record) + " 0 0\r\nx\r\n";
  }
  const std::string count_line = "\r\nx\r\n1\r\n";
  // The count's digit lies five bytes into count_line, behind CR LF, x, CR LF. The late search
  // starts 100 bytes before the end and goes backwards, the early one at byte 1000, so the two
  // errors fall near opposite ends of the file.
  const size_t late_count = large.rfind(count_line, large.size() - 100) + 5;
  const size_t early_count = large.find(count_line, 1000) + 5;
  // One digit gives way to a word without a line break, so line numbers worked out on the
  // unchanged text hold for the damaged one too.
  auto with_count = [&](size_t at) { return large.substr(0, at) + "cztery" + large.substr(at + 1); };
  auto line_of = [&](size_t at) { return std::to_string(std::count(large.begin(), large.begin() + at, '\n') + 1); };
  const std::string name = dir.File("Dzialki.edz");
  // In the last case the 11 bytes kept from "3-1" are the parcel, x and count lines (5 + 3 + 3).
  // That leaves lines - 2 lines, so the first missing one has index lines - 2 counted from 0 and
  // number lines - 1 counted from 1.
  const std::pair<std::string, std::string> cases[] = {
      {with_count(early_count), name + ":" + line_of(early_count) + ": 'cztery' is not a valid integer value"},
      {with_count(late_count), name + ":" + line_of(late_count) + ": 'cztery' is not a valid integer value"},
      // The last record without its point line and last line.
      {large.substr(0, large.rfind("3-1") + 11), name + ":" + std::to_string(lines - 1) +
                                                   ": List index out of bounds (" + std::to_string(lines - 2) + ")"},
  };
  for (const auto& [bytes, message] : cases) {
    testing::WriteWholeFile(name, bytes);
    const Outcome outcome = Run(With({"-A"}));
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.err, "zestawnica-cli: " + message + "\n");
  }
}

// Names are code page 1250 in the files and UTF-8 on the command line.
TEST_F(CliTest, PolishNamesOnTheCommandLine) {
  testing::WriteWholeFile(dir.File("Punkty.acs"), kPolishPoints);
  const Outcome list = Run({"--parcels", "Dzialki.edz", "--points", "Punkty.acs", "--list"});
  EXPECT_EQ(list.out, "0\tNR\tniekodowany\t0\n1\tZNAK_ŁĄKA\tkodowany\t2\n");
  const Outcome run = Run(With({"--attribute", "ZNAK_ŁĄKA"}));
  EXPECT_EQ(run.status, 0) << run.err;
  // In code page 1250 the bytes A3 A5 are ŁĄ and B3 B9 are łą, so the report keeps the encoding of
  // the input files although the name was given in UTF-8.
  EXPECT_NE(testing::ReadWholeFile(dir.File("out.txt")).find("\r\nZNAK_\xA3\xA5KA\r\n         0,\r\n         1,\xB3\xB9ka\r\n"),
            std::string::npos);
  EXPECT_EQ(Run(With({"--attribute", "ZNAK_ŁĄKA\xFF"})).status, kExitUsage);  // not UTF-8
}

// The report in code page 1250 unless told, in UTF-8 when told.
TEST_F(CliTest, Encodings) {
  testing::WriteWholeFile(dir.File("Punkty.acs"), kPolishPoints);
  ASSERT_EQ(Run(With({"-A"})).status, 0);
  const std::string cp1250 = testing::ReadWholeFile(dir.File("out.txt"));
  EXPECT_NE(cp1250.find("\r\nZNAK_\xA3\xA5KA\r\n"), std::string::npos);
  ASSERT_EQ(Run(With({"-A", "-e", "CP1250"})).status, 0);
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), cp1250);
  ASSERT_EQ(Run(With({"-A", "--encoding=utf-8"})).status, 0);
  const std::string utf8 = testing::ReadWholeFile(dir.File("out.txt"));
  // The UTF-8 report is the default one converted, with nothing put in front, unlike the csv
  // table, which gets a byte order mark.
  EXPECT_EQ(utf8, Cp1250ToUtf8(cp1250));
  EXPECT_NE(utf8.find("\r\nZNAK_ŁĄKA\r\n         0,\r\n         1,łąka\r\n"), std::string::npos) << utf8;

  const Outcome unknown = Run(With({"-A", "-e", "latin2"}));
  EXPECT_EQ(unknown.status, kExitUsage);
  EXPECT_NE(unknown.err.find("zestawnica-cli: nieznane kodowanie latin2: można podać cp1250 albo utf-8."),
            std::string::npos)
      << unknown.err;
}

// Splits bytes into lines ended by CR LF.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  // Text behind the last CR LF is dropped, and an empty line is kept as an empty string:
  // "a\r\n\r\nb" gives "a" and "".
  for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

// What a text report's tables hold, as the rows of the table: for each
// block, read by its header line, every district row's count of every
// code of the legend.
std::vector<std::string> RowsOfTheTextTables(const std::string& report) {
  auto trimmed = [](std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  const std::vector<std::string> lines = CrLfLines(report);
  // The literal is split because a hex escape takes in all hex digits that follow, and b is one.
  std::vector<std::string> rows = {"atrybut;obr\xEA" "b;kod;opis;liczba"};
  for (size_t header = 0; header < lines.size(); ++header) {
    if (!lines[header].starts_with("| obreb |")) continue;
    // The last legend line is three above the header. From there the search goes up to the line
    // just under an empty one, which is the block's name; the lines between are the legend.
    size_t name = header - 3;
    while (!lines[name - 1].empty()) --name;
    std::vector<std::pair<std::string, std::string>> legend;
    for (size_t line = name + 1; line <= header - 3; ++line) {
      const size_t comma = lines[line].find(',');
      // Cutting at the first comma lets a description hold commas of its own. A line such as "
      // 0," gives code "0" with an empty description.
      legend.emplace_back(trimmed(lines[line].substr(0, comma)), lines[line].substr(comma + 1));
    }
    // Rows start two lines below the header and end at the "+=" rule, which keeps the closing
    // total row out.
    for (size_t row = header + 2; !lines[row].starts_with("+="); ++row) {
      std::vector<std::string> cells;
      std::stringstream cut(lines[row]);
      // The bar that opens a row yields an empty cells[0], so the district is cells[1] and the
      // counts start at cells[2], in legend order. The row's own total comes after them and is not
      // copied.
      for (std::string cell; std::getline(cut, cell, '|');) cells.push_back(trimmed(cell));
      for (size_t code = 0; code < legend.size(); ++code) {
        rows.push_back(lines[name] + ";" + cells[1] + ";" + legend[code].first + ";" + legend[code].second + ";" +
                       cells[2 + code]);
      }
    }
  }
  return rows;
}

// The table holds what the text report's tables hold, on the worked
// examples; the tool tells how many diagnostic lines it leaves out.
TEST_F(CliTest, CsvHoldsTheTextTables) {
  for (const std::string fixture : {"overview", "report_example"}) {
    SCOPED_TRACE(fixture);
    for (const char* name : {"Dzialki.edz", "Punkty.acs"}) {
      testing::WriteWholeFile(dir.File(name), testing::ReadWholeFile(testing::Fixture(fixture + "/" + name)));
    }
    const std::string text = testing::ReadWholeFile(testing::Fixture(fixture + "/wkz_zestawnica.txt"));
    // The encoding is given because csv is UTF-8 with a byte order mark by default, and the rows
    // built from the example report are in code page 1250.
    const Outcome cp1250 = Run(With({"-A", "--format=csv", "-e", "cp1250"}));
    ASSERT_EQ(cp1250.status, 0) << cp1250.err;
    const std::string table = testing::ReadWholeFile(dir.File("out.txt"));
    EXPECT_EQ(CrLfLines(table), RowsOfTheTextTables(text));
    // Two tables holding just a header would be equal too; this makes sure that rows were
    // compared.
    EXPECT_GT(CrLfLines(table).size(), 1u);
    // The diagnostic lines are those before the first block's empty line.
    const std::vector<std::string> text_lines = CrLfLines(text);
    // The index of the first empty line equals the number of lines before it, and is 0 when the
    // report opens with a block.
    const auto diagnostic_lines = std::find(text_lines.begin(), text_lines.end(), "") - text_lines.begin();
    EXPECT_EQ(cp1250.err, "zestawnica-cli: Wynik zapisałem do pliku " + dir.File("out.txt") +
                              "\nzestawnica-cli: wierszy diagnostycznych raportu tekstowego (rekordy bez działki "
                              "lub z błędną wartością): " + std::to_string(diagnostic_lines) + "\n");

    const Outcome quiet = Run(With({"-A", "-f", "csv", "-q"}));
    ASSERT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "") << "quiet but for errors";
    EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "\xEF\xBB\xBF" + Cp1250ToUtf8(table));
  }
  EXPECT_EQ(Run(With({"-A", "-f", "xml"})).status, kExitUsage);
}

// One point bounds a parcel in each of 47,000 districts and is named by
// each of 47,000 records: every district counts 47,000, and the total,
// 2,209,000,000, lies past 2^31 - 1 yet is whole in the text report and in
// the table.
TEST_F(CliTest, TotalsPastThirtyTwoBits) {
  constexpr int kMany = 47'000;
  std::string parcels;
  // The parcels share the single point P, so a record naming P counts once in all 47,000
  // districts.
  for (int district = 1; district <= kMany; ++district) {
    parcels += std::to_string(district) + "-1\r\nx\r\n1\r\nP 0 0\r\nx\r\n";
  }
  std::string points = "NR,,1,\r\nZNAK,,5,\r\n**\r\nZNAK,1,kamien,\r\n****\r\n";
  for (int record = 0; record < kMany; ++record) points += "P,1\r\n";
  testing::WriteWholeFile(dir.File("Dzialki.edz"), parcels);
  testing::WriteWholeFile(dir.File("Punkty.acs"), points);

  const Outcome text_run = Run(With({"-A"}));
  ASSERT_EQ(text_run.status, 0) << text_run.err;
  const std::string text = testing::ReadWholeFile(dir.File("out.txt"));
  const std::vector<std::string> lines = CrLfLines(text);
  // Eight lines precede the rows: an empty line, the name, legend lines for codes 0 and 1, two
  // more lines, the header and its rule. The closing rule and the total row make ten.
  ASSERT_EQ(lines.size(), 10u + kMany);
  EXPECT_EQ(lines.back(), "| gmina |         0 |2209000000 |2209000000 |");
  // The first nine characters hold the district cell, which differs from row to row; what follows
  // must be the same in all of them.
  for (size_t row = 8; row < 8 + kMany; ++row) {
    ASSERT_EQ(lines[row].substr(9), "         0 |     47000 |     47000 |") << lines[row];
  }

  const Outcome csv_run = Run(With({"-A", "-f", "csv", "-e", "cp1250"}));
  ASSERT_EQ(csv_run.status, 0) << csv_run.err;
  const std::vector<std::string> table = CrLfLines(testing::ReadWholeFile(dir.File("out.txt")));
  EXPECT_EQ(table, RowsOfTheTextTables(text));
  int64_t total = 0;
  // Row 0 is the header, and the count stands behind the last semicolon. Code 0 adds nothing,
  // while code 1 adds 47,000 for each district. The sum needs 64 bits, as it would overflow an
  // int.
  for (size_t row = 1; row < table.size(); ++row) total += std::stoll(table[row].substr(table[row].rfind(';') + 1));
  EXPECT_EQ(total, 2'209'000'000);
}

// Help and version go to standard output, and the short options must print exactly what the long
// ones do.
TEST_F(CliTest, HelpAndVersion) {
  EXPECT_EQ(Run({"--help"}).status, 0);
  const std::string help = Run({"--help"}).out;
  for (const char* part : {"-a, --attribute=NAZWA", "Kod wyjścia:\n  0  sukces", "Przykłady:"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(Run({"-h"}).out, help);
  const std::string version = Run({"--version"}).out;
  EXPECT_TRUE(version.starts_with("zestawnica-cli (zestawnica) 1.0.0\nCopyright (C) ")) << version;
  EXPECT_NE(version.find("GNU GPL w wersji 3 lub późniejszej"), std::string::npos);
  EXPECT_NE(version.find("GWARANCJI"), std::string::npos);
  EXPECT_EQ(Run({"-V"}).out, version);
}

}  // namespace
}  // namespace zestawnica
