// The command-line run on damaged and hostile input: each case ends in a
// report or in an exact error with its exit status, never in a crash, and
// a failed run leaves the earlier report and nothing else behind.
#include <gtest/gtest.h>
#ifdef __linux__
#include <sys/mount.h>
#endif

#include <filesystem>
#include <random>
#include <sstream>

#include "app/cli.h"
#include "test_support.h"

namespace zestawnica {
namespace {

namespace fs = std::filesystem;

// Text that no run would write as a report, so a report file that was touched is told from one
// that was kept.
const std::string kEarlier = "earlier report";

struct Outcome {
  int status;
  std::string err;
};

// Gives each test a fresh folder with a good pair of input files and an earlier report. A test
// then spoils what it is about with Write, calls Run, and checks the outcome and, after a failure,
// ExpectNothingLost.
class HostileInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Dzialki.edz", "Punkty.acs"}) {
      Write(name, testing::ReadWholeFile(testing::Fixture(std::string("report_example/") + name)));
    }
    Write("out.txt", kEarlier);
  }

  void Write(const std::string& name, const std::string& bytes) {
    testing::WriteWholeFile(dir.File(name), bytes);
  }

  // Runs the tool on the folder's files with extra (names made absolute).
  Outcome Run(std::vector<std::string> extra = {"--attribute", "ZNAK"},
              const std::string& output = "out.txt") {
    std::vector<std::string> args = {"--parcels", dir.File("Dzialki.edz"), "--points",
                                     dir.File("Punkty.acs"), "-o", dir.File(output)};
    // The extra arguments come last. FilesThatCannotBeRead relies on this: it repeats --parcels or
    // --points with a bad path and expects that path, not the default one, to be used.
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out;
    std::ostringstream err;
    // The tool runs inside the test process, so a crash would end the whole test program. What it
    // prints to out is dropped; only the status and the error text are returned.
    const int status = RunCli(args, out, err);
    return {status, err.str()};
  }

  std::string Report() { return testing::ReadWholeFile(dir.File("out.txt")); }

  // A failed run changed nothing: the earlier report, and no other file.
  void ExpectNothingLost() {
    EXPECT_EQ(Report(), kEarlier);
    // The names allowed are the three files of SetUp and the two that some tests create. A
    // temporary file left by a failed run fails here; a test that adds another name to the folder
    // has to extend the list.
    for (const std::string& name : testing::FileNamesIn(dir.path())) {
      EXPECT_TRUE(name == "Dzialki.edz" || name == "Punkty.acs" || name == "out.txt" ||
                  name == "folder" || name == "plain")
          << "left behind: " << name;
    }
  }

  testing::TempDir dir;
};

struct Case {
  const char* what;
  std::string bytes;
  int status;
  std::string message;  // for a failure: "<line>: <message>"
};

// Each line gets its line break, the last one included. Tests that need a file ending in the
// middle of a line append the rest themselves.
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The standard fixes the sequence mt19937 gives for a seed, so a seed that fails gives the same
// bytes again on any system. The cast keeps the low eight bits of each number.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

TEST_F(HostileInputsTest, DamagedParcelsFiles) {
  const Case cases[] = {
      {"empty", "", 0, ""},
      {"cut short", Lines({"12-1", "x", "2", "1 0 0"}), 1, "5: List index out of bounds (4)"},
      {"count abc", Lines({"12-1", "x", "abc", "1 0 0", "x"}), 1, "3: 'abc' is not a valid integer value"},
      {"count 3a", Lines({"12-1", "x", "3a"}), 1, "3: '3a' is not a valid integer value"},
      {"count too big", Lines({"12-1", "x", "99999999999"}), 1,
       "3: '99999999999' is not a valid integer value"},
      {"count -1", Lines({"12-1", "x", "-1", "x", "3-1", "x", "1", "2 0 0", "x"}), 0, ""},
      {"huge count", Lines({"12-1", "x", "2147483647", "1 0 0"}), 1, "5: List index out of bounds (4)"},
      {"line of 50 MB", std::string(50 << 20, '7'), 1, "2: List index out of bounds (2)"},
      {"NUL in the middle", Lines({"12-1", "x", "1", "1 0 0", "x"}) + std::string("\0\r\n3-", 4), 0, ""},
      {"only line breaks", std::string(1000, '\n'), 1, "3: '' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Dzialki.edz", c.bytes);
    const Outcome outcome = Run();
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    if (c.status == 0) {
      // The row of totals shows that a report was really written, since the earlier text does not
      // hold it.
      EXPECT_NE(Report().find("| gmina |"), std::string::npos);
      // A successful run has replaced the report, so the earlier text is put back; otherwise
      // ExpectNothingLost would fail in the next failing case.
      Write("out.txt", kEarlier);
    } else {
      // The error names the file and line it was met on.
      EXPECT_EQ(outcome.err, "zestawnica-cli: " + dir.File("Dzialki.edz") + ":" + c.message + "\n");
      ExpectNothingLost();
    }
  }
}

TEST_F(HostileInputsTest, DamagedPointsFiles) {
  std::string wide = "1";
  // Makes one record of 10001 fields: the leading "1" and the numbers 0 to 9999.
  for (int i = 0; i < 10000; ++i) wide += "," + std::to_string(i);
  // In "\0001,1" the escape takes three octal digits, so the literal is a NUL followed by "1,1".
  // The length 4 is given because a string built from the bare pointer would end at the NUL.
  const Case cases[] = {
      {"no end markers", Lines({"NR,,1", "ZNAK,,5", "**", "ZNAK,1,a", "1,1"}), 0, ""},
      {"record of 10000 fields", Lines({"NR,,1", "ZNAK,,5", "**", "ZNAK,1,a", "****", wide}), 0, ""},
      {"NUL in the middle", Lines({"NR,,1", "ZNAK,,5", "**", "ZNAK,1,a", "****", "1,1"}) +
                                std::string("\0001,1", 4), 0, ""},
      {"record of 50 MB", Lines({"NR,,1", "ZNAK,,5", "**", "****"}) + "1," + std::string(50 << 20, 'x'), 0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Punkty.acs", c.bytes);
    const Outcome outcome = Run();
    // The report of the case before is still in place here, so this status check is what catches a
    // run that failed; the two searches below could be met by the old text.
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(Report().find("\r\nZNAK\r\n"), std::string::npos);
    EXPECT_NE(Report().find("| gmina |"), std::string::npos);
  }

  // Without even its "**" line it is no points file.
  Write("out.txt", kEarlier);
  Write("Punkty.acs", Lines({"NR,,1", "ZNAK,,5", "1,1"}));
  const Outcome refused = Run();
  EXPECT_EQ(refused.status, kExitFailure);
  EXPECT_EQ(refused.err, "zestawnica-cli: " + dir.File("Punkty.acs") +
                            ": to nie jest plik punktów (brak wiersza „**”, który kończy listę atrybutów)\n");
  ExpectNothingLost();
}

// An empty points file is no points file; an empty parcels file and an
// empty catalogue give an empty report.
TEST_F(HostileInputsTest, EmptyFiles) {
  // DamagedParcelsFiles shows that an empty parcels file alone is accepted, so the failure here
  // comes from the points file.
  Write("Dzialki.edz", "");
  Write("Punkty.acs", "");
  EXPECT_EQ(Run().status, kExitFailure);
  ExpectNothingLost();
  // The bare "**" ends an attribute list with nothing in it. That makes it a points file, and the
  // run gets as far as looking for ZNAK, which is then a usage error instead of a file error.
  Write("Punkty.acs", "**");
  const Outcome named = Run();
  EXPECT_EQ(named.status, kExitUsage);
  EXPECT_NE(named.err.find("\"ZNAK\" nie jest atrybutem kodowanym. Plik punktów nie ma żadnego atrybutu "
                           "kodowanego."),
            std::string::npos)
      << named.err;
  ExpectNothingLost();
  // Nothing to count is no report, however empty.
  const Outcome all = Run({"--all-attributes"});
  EXPECT_EQ(all.status, kExitFailure);
  EXPECT_EQ(all.err, "zestawnica-cli: " + dir.File("Punkty.acs") + ": nie ma żadnego atrybutu kodowanego do zliczenia\n");
  ExpectNothingLost();
}

TEST_F(HostileInputsTest, RandomBytesGiveAReportOrAnError) {
  // Odd seeds spoil the parcels file. Seeds not divisible by 3 make the whole points file random,
  // the others keep a good head and spoil only the records. So seed 6 has good parcels with random
  // records, and seed 1 has both files random, from seeds 1 and 101 so that their bytes differ.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    Write("Dzialki.edz", seed % 2 ? RandomBytes(1 << 16, seed) : Lines({"1-1", "x", "1", "1 0 0", "x"}));
    Write("Punkty.acs", seed % 3 ? RandomBytes(1 << 16, seed + 100)
                                 : Lines({"NR,,1", "ZNAK,,5", "**", "****"}) + RandomBytes(1 << 16, seed));
    const Outcome outcome = Run({"--all-attributes"});
    // Which of the two happens depends on the bytes, so either is accepted; any other status
    // fails.
    EXPECT_TRUE(outcome.status == 0 || outcome.status == 1) << outcome.err;
    if (outcome.status != 0) ExpectNothingLost();
    // A run that succeeded has replaced the report, and the next seed may fail and be checked
    // against the earlier one.
    Write("out.txt", kEarlier);
  }
}

TEST_F(HostileInputsTest, FilesThatCannotBeRead) {
  fs::create_directory(dir.File("folder"));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--parcels", dir.File("missing.edz")}, "nie ma takiego pliku ani folderu"},
      {{"--points", dir.File("folder")}, "to jest folder, nie plik"},
  };
  for (const auto& [args, reason] : cases) {
    std::vector<std::string> extra = args;
    extra.insert(extra.end(), {"--attribute", "ZNAK"});
    const Outcome outcome = Run(extra);
    EXPECT_EQ(outcome.status, kExitFailure);
    // args[1] is the bad path itself: the message has to name that file and give the reason.
    EXPECT_EQ(outcome.err, "zestawnica-cli: " + args[1] + ": " + reason + "\n");
    ExpectNothingLost();
  }
}

TEST_F(HostileInputsTest, ReportPathsThatCannotBeWritten) {
  fs::create_directory(dir.File("folder"));
  // A plain file that the second case uses as if it were a folder.
  Write("plain", "a file");
  const std::pair<std::string, std::string> cases[] = {
      {"missing/out.txt", "nie ma takiego pliku ani folderu"},
#ifdef _WIN32
      // Windows itself answers a file taken for a folder as a missing path.
      {"plain/out.txt", "nie ma takiego pliku ani folderu"},
#else
      {"plain/out.txt", "część ścieżki nie jest folderem"},
#endif
      {"folder", "to jest folder, nie plik"},
  };
  for (const auto& [output, message] : cases) {
    const Outcome outcome = Run({"--attribute", "ZNAK"}, output);
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.err, "zestawnica-cli: " + dir.File(output) + ": " + message + "\n");
    // The output was meant for another path, so out.txt in the main folder must be untouched and
    // no temporary file may lie beside it.
    ExpectNothingLost();
  }
}

TEST_F(HostileInputsTest, AThousandDistricts) {
  // Each district N gets one parcel, "N 0 0", and three points carry code 1 in districts 1, 500
  // and 1000. The columns are code 0, code 1 and their sum, so districts 1 and 1000 show 0, 1, 1
  // and the totals row 0, 3, 3.
  std::string parcels;
  for (int district = 1; district <= 1000; ++district) {
    parcels += Lines({std::to_string(district) + "-1", "x", "1", std::to_string(district) + " 0 0", "x"});
  }
  Write("Dzialki.edz", parcels);
  Write("Punkty.acs", Lines({"NR,,1", "ZNAK,,5", "**", "ZNAK,1,a", "****", "1,1", "1000,1", "500,1"}));
  ASSERT_EQ(Run().status, 0);
  const std::string report = Report();
  EXPECT_NE(report.find("|     1 |         0 |         1 |         1 |"), std::string::npos);
  EXPECT_NE(report.find("|  1000 |         0 |         1 |         1 |"), std::string::npos);
  EXPECT_NE(report.find("| gmina |         0 |         3 |         3 |"), std::string::npos);
  // Counts lines, so that a district without points must have its row too: 1000 district rows and
  // ten other lines.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2 + 1000 + 8);  // codes 0 and 1
}

// A real full disk: a tiny file system of its own, where the system allows
// mounting one (Linux, as root).
TEST_F(HostileInputsTest, FullDiskKeepsTheEarlierReport) {
#ifndef __linux__
  GTEST_SKIP() << "a small file system is mounted on Linux only";
#else
  const std::string disk = dir.File("disk");
  fs::create_directory(disk);
  // Mounting needs rights that an ordinary user lacks, so a refusal skips the test instead of
  // failing it.
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here";
  }
  testing::WriteWholeFile(disk + "/out.txt", kEarlier);
  std::string points = Lines({"NR,,1", "ZNAK,,5", "**", "****"});
  // The 20000 lines come to about 400 KB. The test counts on these unmatched names making the
  // report outgrow the 64 KB disk.
  for (int i = 0; i < 20000; ++i) points += "no such point " + std::to_string(i) + "\r\n";
  Write("Punkty.acs", points);
  const Outcome outcome = Run({"--attribute", "ZNAK"}, "disk/out.txt");
  // These checks are EXPECT and not ASSERT, which would return at once and leave the file system
  // mounted inside the temporary folder.
  EXPECT_EQ(outcome.status, kExitFailure);
  EXPECT_EQ(outcome.err, "zestawnica-cli: " + dir.File("disk/out.txt") + ": brak miejsca na dysku\n");
  EXPECT_EQ(testing::ReadWholeFile(disk + "/out.txt"), kEarlier);
  // One entry, out.txt, may remain: a partly written new report must be gone from the full disk.
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 1);
  ::umount(disk.c_str());
#endif
}

}  // namespace
}  // namespace zestawnica
