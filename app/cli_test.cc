#include "app/cli.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "test_support.h"
#include "text/cp1250.h"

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
      {{"-A", "--attribute"}, 2, "opcja --attribute wymaga wartości."},
      {{"-A", "--parcels", "Dzialki.edz", "--points", "Punkty.acs", "--output="}, 2, "pusta nazwa pliku wyniku"},
      {With({"-A", "-\xC4\x85"}), 2, "nieznana opcja w -\xC4\x85."},
      {{"--attribute", "ZNAK", "--parcels", "missing.edz"}, 1, "Błąd przy otwarciu pliku ! "},
      {{"--attribute", "ZNAK", "--parcels", "Dzialki.edz", "--points", "missing.acs", "-o", "out.txt"},
       1, "missing.acs (File not found)"},
      {{"--attribute", "ZNAK", "--parcels", "Dzialki.edz", "--points", "Dzialki.edz", "-o", "out.txt"},
       1, "Dzialki.edz nie jest plikiem punktów"},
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

// A points file in code page 1250 whose coded attribute has a Polish name,
// ZNAK_ŁĄKA, and one code, "łąka".
constexpr const char* kPolishPoints =
    "NR,,1,\r\nZNAK_\xA3\xA5KA,,5,\r\n**\r\nZNAK_\xA3\xA5KA,1,\xB3\xB9ka,\r\n****\r\n1,1\r\n";

// Attribute names meet the catalogue's as keys do: letter case ignored,
// Polish letters and accents kept apart.
TEST_F(CliTest, AttributeNamesCompareAsKeys) {
  testing::WriteWholeFile(dir.File("Punkty.acs"), kPolishPoints);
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
  testing::WriteWholeFile(dir.File("Punkty.acs"), kPolishPoints);
  const Outcome list = Run({"--parcels", "Dzialki.edz", "--points", "Punkty.acs", "--list"});
  EXPECT_EQ(list.out, "0\tNR\tniekodowany\t0\n1\tZNAK_ŁĄKA\tkodowany\t2\n");
  const Outcome run = Run(With({"--attribute", "ZNAK_ŁĄKA"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(testing::ReadWholeFile(dir.File("out.txt")).find("\r\nZNAK_\xA3\xA5KA\r\n         0,\r\n         1,\xB3\xB9ka\r\n"),
            std::string::npos);
  EXPECT_EQ(Run(With({"--attribute", "ZNAK_ŁĄKA\xFF"})).status, kExitUsage);  // not UTF-8
}

// Runs the real program in dir with args and its standard output on a
// terminal of its own, in raw mode; returns what the terminal received.
std::string RunOnTerminal(const testing::TempDir& dir, const std::vector<std::string>& args) {
  int terminal;
  int program_side;
  termios raw{};
  ::cfmakeraw(&raw);
  if (::openpty(&terminal, &program_side, nullptr, &raw, nullptr) != 0) return "no terminal";
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, program_side, STDOUT_FILENO);
  ::posix_spawn_file_actions_addclose(&actions, terminal);
  ::posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  std::vector<std::string> words = {ZESTAWNICA_CLI};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid;
  const int spawned = ::posix_spawn(&pid, ZESTAWNICA_CLI, &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(program_side);
  std::string received;
  char buffer[4096];
  // Once the program has ended, reading fails (EIO) behind the last byte.
  for (ssize_t got; spawned == 0 && (got = ::read(terminal, buffer, sizeof buffer)) > 0;) {
    received.append(buffer, static_cast<size_t>(got));
  }
  ::close(terminal);
  int status = -1;
  if (spawned == 0) ::waitpid(pid, &status, 0);
  return status == 0 ? received : "failed";
}

// The report in code page 1250 unless told, in UTF-8 when told, and in
// UTF-8 on a terminal unless told otherwise.
TEST_F(CliTest, Encodings) {
  testing::WriteWholeFile(dir.File("Punkty.acs"), kPolishPoints);
  ASSERT_EQ(Run(With({"-A"})).status, 0);
  const std::string cp1250 = testing::ReadWholeFile(dir.File("out.txt"));
  EXPECT_NE(cp1250.find("\r\nZNAK_\xA3\xA5KA\r\n"), std::string::npos);
  ASSERT_EQ(Run(With({"-A", "-e", "CP1250"})).status, 0);
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), cp1250);
  ASSERT_EQ(Run(With({"-A", "--encoding=utf-8"})).status, 0);
  const std::string utf8 = testing::ReadWholeFile(dir.File("out.txt"));
  EXPECT_EQ(utf8, Cp1250ToUtf8(cp1250));
  EXPECT_NE(utf8.find("\r\nZNAK_ŁĄKA\r\n         0,\r\n         1,łąka\r\n"), std::string::npos) << utf8;

  const Outcome unknown = Run(With({"-A", "-e", "latin2"}));
  EXPECT_EQ(unknown.status, kExitUsage);
  EXPECT_NE(unknown.err.find("zestawnica-cli: nieznane kodowanie latin2: można podać cp1250 albo utf-8."),
            std::string::npos)
      << unknown.err;

  EXPECT_EQ(RunOnTerminal(dir, {"-A", "-o", "-"}), utf8);
  EXPECT_EQ(RunOnTerminal(dir, {"-A", "-o", "-", "-e", "cp1250"}), cp1250);
}

// Splits bytes into lines ended by CR LF.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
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
  std::vector<std::string> rows = {"atrybut;obr\xEA" "b;kod;opis;liczba"};
  for (size_t header = 0; header < lines.size(); ++header) {
    if (!lines[header].starts_with("| obreb |")) continue;
    size_t name = header - 3;
    while (!lines[name - 1].empty()) --name;
    std::vector<std::pair<std::string, std::string>> legend;
    for (size_t line = name + 1; line <= header - 3; ++line) {
      const size_t comma = lines[line].find(',');
      legend.emplace_back(trimmed(lines[line].substr(0, comma)), lines[line].substr(comma + 1));
    }
    for (size_t row = header + 2; !lines[row].starts_with("+="); ++row) {
      std::vector<std::string> cells;
      std::stringstream cut(lines[row]);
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
    const Outcome cp1250 = Run(With({"-A", "--format=csv", "-e", "cp1250", "-q"}));
    ASSERT_EQ(cp1250.status, 0) << cp1250.err;
    const std::string table = testing::ReadWholeFile(dir.File("out.txt"));
    EXPECT_EQ(CrLfLines(table), RowsOfTheTextTables(text));
    EXPECT_GT(CrLfLines(table).size(), 1u);
    // The diagnostic lines are those before the first block's empty line.
    const std::vector<std::string> text_lines = CrLfLines(text);
    const auto diagnostic_lines = std::find(text_lines.begin(), text_lines.end(), "") - text_lines.begin();
    EXPECT_EQ(cp1250.err, "zestawnica-cli: wierszy diagnostycznych raportu tekstowego (rekordy bez działki lub z "
                          "błędną wartością): " + std::to_string(diagnostic_lines) + "\n");

    ASSERT_EQ(Run(With({"-A", "-f", "csv"})).status, 0);
    EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "\xEF\xBB\xBF" + Cp1250ToUtf8(table));
  }
  EXPECT_EQ(Run(With({"-A", "-f", "xml"})).status, kExitUsage);
}

// On a terminal the progress shows on one line, cleared before the closing
// line, once the run has lasted as long as the display waits; --quiet
// silences both; elsewhere there is no progress.
TEST_F(CliTest, ProgressOnATerminal) {
  const std::string closing = "zestawnica-cli: Wynik zapisałem do pliku " + dir.File("out.txt") + "\n";
  const Outcome shown = Run(With({"-A"}), ProgressDisplay{true, std::chrono::milliseconds(0)});
  EXPECT_EQ(shown.status, 0);
  EXPECT_TRUE(shown.err.starts_with("\rzestawnica-cli: ")) << shown.err;
  EXPECT_NE(shown.err.find("\rzestawnica-cli: liczenie "), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("%\x1B[K"), std::string::npos) << shown.err;
  EXPECT_TRUE(shown.err.ends_with("\r\x1B[K" + closing)) << shown.err;

  EXPECT_EQ(Run(With({"-A", "-q"}), ProgressDisplay{true, std::chrono::milliseconds(0)}).err, "");
  EXPECT_EQ(Run(With({"-A"}), ProgressDisplay{true, std::chrono::hours(1)}).err, closing);
  EXPECT_EQ(Run(With({"-A"})).err, closing);

  const Outcome failed_list = Run({"--parcels", "missing.edz", "-l"}, ProgressDisplay{true, std::chrono::milliseconds(0)});
  EXPECT_EQ(failed_list.status, kExitFailure);
  EXPECT_TRUE(failed_list.err.starts_with("zestawnica-cli: Błąd przy otwarciu pliku ! ")) << failed_list.err;

  // A report shown on the terminal itself gets no progress line over it.
  const int saved_stdout = ::dup(STDOUT_FILENO);
  const int report = ::open(dir.File("shown.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_TRUE(saved_stdout >= 0 && report >= 0 && ::dup2(report, STDOUT_FILENO) == STDOUT_FILENO);
  ::close(report);
  const Outcome on_terminal = Run({"-A", "--parcels", "Dzialki.edz", "--points", "Punkty.acs", "--output=-"},
                                  ProgressDisplay{true, std::chrono::milliseconds(0), true});
  ::dup2(saved_stdout, STDOUT_FILENO);
  ::close(saved_stdout);
  EXPECT_EQ(on_terminal.status, 0);
  EXPECT_EQ(on_terminal.err, "");
  EXPECT_FALSE(testing::ReadWholeFile(dir.File("shown.txt")).empty());
}

TEST_F(CliTest, HelpAndVersion) {
  EXPECT_EQ(Run({"--help"}).status, 0);
  const std::string help = Run({"--help"}).out;
  for (const char* part : {"-a, --attribute=NAZWA", "Kod wyjścia:\n  0  sukces", "Przykłady:"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(Run({"-h"}).out, help);
  EXPECT_EQ(Run({"-V"}).out, "zestawnica-cli 1.0.0\n");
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

// The real program fails, and says why, when its standard output cannot
// take what it writes there: the list, the help, the version, the report.
TEST_F(CliTest, FullStandardOutputFails) {
  for (const char* arguments : {"-l", "--help", "-V", "-A -o -"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(RunProgram(dir, std::string(arguments) + " 2>&1 >/dev/full"),
              std::make_pair(1, std::string("zestawnica-cli: Disk full\n")));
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
