#include "app/cli.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "test_support.h"

namespace zestawnica {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool in a fresh folder holding the report example's files.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Dzialki.edz", "Punkty.acs"}) {
      testing::WriteWholeFile(dir.File(name),
                              testing::ReadWholeFile(testing::Fixture(std::string("report_example/") + name)));
    }
  }

  Outcome Run(std::vector<std::string> args) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "--parcels" || args[i] == "--points" || args[i] == "-o") {
        args[i + 1] = dir.File(args[i + 1]);
      }
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
  }

  // Options naming the example's files and a report in the folder.
  std::vector<std::string> With(std::vector<std::string> args) {
    for (const char* option : {"--parcels", "Dzialki.edz", "--points", "Punkty.acs", "-o", "out.txt"}) {
      args.push_back(option);
    }
    return args;
  }

  testing::TempDir dir;
};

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
  const Outcome outcome = Run({"--parcels", "Dzialki.edz", "--points", "Punkty.acs", "--list"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "0\tNR\tniekodowany\t0\n1\tZNAK\tkodowany\t4\n");
}

TEST_F(CliTest, ExitStatuses) {
  testing::WriteWholeFile(dir.File("out.txt"), "earlier");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err_part;
  };
  const Case cases[] = {
      {With({}), 2, "nie podano atrybutu"},
      {With({"--attribute", "NR"}), 2, "ZNAK"},                // not coded: lists what can be ticked
      {With({"--attribute", "ZNAKI"}), 2, "\"ZNAKI\" nie jest atrybutem kodowanym. Można zaznaczyć:\n  ZNAK\n"},
      {With({"--attribute", "ZNAK", "--bogus"}), 2, "--bogus"},
      {With({"--attribute"}), 2, ""},
      {{"--attribute", "ZNAK", "--parcels", "missing.edz"}, 1, "Błąd przy otwarciu pliku ! "},
      {{"--attribute", "ZNAK", "--parcels", "Dzialki.edz", "--points", "missing.acs", "-o", "out.txt"},
       1, "missing.acs (File not found)"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(outcome.err.find(c.err_part), std::string::npos) << outcome.err;
  }
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "earlier");

  testing::WriteWholeFile(dir.File("Dzialki.edz"), "12-1\r\nx\r\n-\r\n");
  const Outcome failed = Run(With({"--attribute", "ZNAK"}));
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "zestawnica-cli: " + dir.File("Dzialki.edz") + ":3: '-' is not a valid integer value\n");
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "earlier");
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
  const std::string usage = "\nzestawnica-cli: opis opcji: zestawnica-cli --help\n";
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
      {{"--p", parcels, "-A"}, 2, "zestawnica-cli: nieznana lub niejednoznaczna opcja --p." + usage},
      {{"--bogus", "-A"}, 2, "zestawnica-cli: nieznana lub niejednoznaczna opcja --bogus." + usage},
      {{"-A", "-z"}, 2, "zestawnica-cli: nieznana opcja -z." + usage},
      {{"--list=yes"}, 2, "zestawnica-cli: opcja --list nie przyjmuje wartości." + usage},
      {{"-A", "-o"}, 2, "zestawnica-cli: opcja -o wymaga wartości." + usage},
      {{"-A", "--output"}, 2, "zestawnica-cli: opcja --output wymaga wartości." + usage},
      {{"--list", "--attribute", "ZNAK"}, 2,
       "zestawnica-cli: --list nie łączy się z --attribute ani z --all-attributes." + usage},
      {{"-l", "-A"}, 2, "zestawnica-cli: --list nie łączy się z --attribute ani z --all-attributes." + usage},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    ::unlink(out.c_str());
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, c.err);
    if (c.status == 0) {
      EXPECT_EQ(testing::ReadWholeFile(out),
                testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
    }
  }
}

// Attribute names meet the catalogue's as keys do: letter case ignored,
// Polish letters and accents kept apart.
TEST_F(CliTest, AttributeNamesCompareAsKeys) {
  testing::WriteWholeFile(dir.File("Punkty.acs"),
                          "NR,,1,\r\nZNAK_\xA3\xA5KA,,5,\r\n**\r\nZNAK_\xA3\xA5KA,1,\xB3\xB9ka,\r\n****\r\n1,1\r\n");
  for (const char* name : {"ZNAK_ŁĄKA", "znak_łąka", "Znak_Łąka"}) {
    const Outcome outcome = Run(With({"-a", name}));
    EXPECT_EQ(outcome.status, 0) << name << outcome.err;
  }
  const Outcome unaccented = Run(With({"-a", "znak_laka"}));
  EXPECT_EQ(unaccented.status, kExitUsage);
  EXPECT_NE(unaccented.err.find("\"znak_laka\" nie jest atrybutem kodowanym. Można zaznaczyć:\n  ZNAK_ŁĄKA\n"),
            std::string::npos)
      << unaccented.err;
}

// An error in the parcels file names the file and the line, in either part
// of a file read by two threads (a file of a megabyte or more).
TEST_F(CliTest, ErrorsNameTheFileAndLine) {
  std::string large;
  int64_t lines = 0;
  for (int record = 0; large.size() < (size_t{3} << 20) / 2; ++record, lines += 5) {
    large += "3-1\r\nx\r\n1\r\n" + std::to_string(record) + " 0 0\r\nx\r\n";
  }
  const std::string count_line = "\r\nx\r\n1\r\n";
  const size_t late_count = large.rfind(count_line, large.size() - 100) + 5;
  const size_t early_count = large.find(count_line, 1000) + 5;
  auto with_count = [&](size_t at) { return large.substr(0, at) + "cztery" + large.substr(at + 1); };
  auto line_of = [&](size_t at) { return std::to_string(std::count(large.begin(), large.begin() + at, '\n') + 1); };
  const std::string name = dir.File("Dzialki.edz");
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
  testing::WriteWholeFile(dir.File("Punkty.acs"),
                          "NR,,1,\r\nZNAK_\xA3\xA5KA,,5,\r\n**\r\nZNAK_\xA3\xA5KA,1,\xB3\xB9ka,\r\n****\r\n1,1\r\n");
  const Outcome list = Run({"--parcels", "Dzialki.edz", "--points", "Punkty.acs", "--list"});
  EXPECT_EQ(list.out, "0\tNR\tniekodowany\t0\n1\tZNAK_ŁĄKA\tkodowany\t2\n");
  const Outcome run = Run(With({"--attribute", "ZNAK_ŁĄKA"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(testing::ReadWholeFile(dir.File("out.txt")).find("\r\nZNAK_\xA3\xA5KA\r\n         0,\r\n         1,\xB3\xB9ka\r\n"),
            std::string::npos);
  EXPECT_EQ(Run(With({"--attribute", "ZNAK_ŁĄKA\xFF"})).status, kExitUsage);  // not UTF-8
}

TEST_F(CliTest, HelpAndVersion) {
  EXPECT_EQ(Run({"--help"}).status, 0);
  EXPECT_NE(Run({"--help"}).out.find("--attribute NAZWA"), std::string::npos);
  EXPECT_EQ(Run({"--version"}).out, "zestawnica-cli 1.0.0\n");
}

// Runs the real program with arguments in the test's folder, through the
// shell; returns its exit status and what it wrote to the pipe.
std::pair<int, std::string> RunProgram(const testing::TempDir& dir, const std::string& arguments) {
  const std::string command = "cd '" + dir.path().string() + "' && " + ZESTAWNICA_CLI + " " + arguments;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The real program, writing the report to standard output, by "-" or by
// the name of its descriptor, a link to a pipe: the pipe gets the report.
TEST_F(CliTest, ReportToStandardOutput) {
  const std::string report = testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt"));
  for (const char* output : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(output);
    EXPECT_EQ(RunProgram(dir, std::string("--attribute ZNAK -o ") + output),
              std::make_pair(0, report));
  }
}

// The real program names the parcels file as it was given.
TEST_F(CliTest, ErrorNamesTheFileAsGiven) {
  testing::WriteWholeFile(dir.File("Dzialki.edz"), "12-1\nx\ncztery\n");
  EXPECT_EQ(RunProgram(dir, "-A 2>&1"),
            std::make_pair(1, std::string("zestawnica-cli: Dzialki.edz:3: 'cztery' is not a valid integer value\n")));
}

}  // namespace
}  // namespace zestawnica
