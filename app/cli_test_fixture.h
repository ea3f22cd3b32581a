// The command-line tool's test fixture, which the tests that run on every
// system and those that need a POSIX system share.
#ifndef ZESTAWNICA_APP_CLI_TEST_FIXTURE_H_
#define ZESTAWNICA_APP_CLI_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "test_support.h"

namespace zestawnica {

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

  Outcome Run(std::vector<std::string> args, const ProgressDisplay& display = {}) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "--parcels" || args[i] == "--points" || args[i] == "-o") {
        args[i + 1] = dir.File(args[i + 1]);
      }
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(args, out, err, display);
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

// A points file in code page 1250 whose coded attribute has a Polish name,
// ZNAK_ŁĄKA, and one code, "łąka".
inline constexpr const char* kPolishPoints =
    "NR,,1,\r\nZNAK_\xA3\xA5KA,,5,\r\n**\r\nZNAK_\xA3\xA5KA,1,\xB3\xB9ka,\r\n****\r\n1,1\r\n";

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_CLI_TEST_FIXTURE_H_
