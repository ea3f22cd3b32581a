#include "app/cli.h"

#include <gtest/gtest.h>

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
      {With({"--attribute", "Znak"}), 2, "nie jest atrybutem"},  // names compare exactly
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
  EXPECT_EQ(failed.err, "zestawnica-cli: '-' is not a valid integer value\n");
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "earlier");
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

// The real program, writing the report to standard output.
TEST_F(CliTest, ReportToStandardOutput) {
  const std::string command = std::string(ZESTAWNICA_CLI) + " --parcels '" + dir.File("Dzialki.edz") +
                              "' --points '" + dir.File("Punkty.acs") + "' --attribute ZNAK -o -";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(out, testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
}

}  // namespace
}  // namespace zestawnica
