#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/cli_test_fixture.h"
#include "test_support.h"
#include "text/cp1250.h"

namespace zestawnica {
namespace {

// Starts the real program with args in the test's folder; its process
// id, or -1.
pid_t Spawn(const testing::TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), ZESTAWNICA_CLI);
  std::vector<char*> argv;
  for (std::string& word : args) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  pid_t pid;
  const int spawned = ::posix_spawn(&pid, ZESTAWNICA_CLI, &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// A points file of count records whose points lie in no parcel: a
// diagnostic line each, a report of some size.
void WriteUnplacedPoints(const testing::TempDir& dir, int count) {
  std::string points = "NR,,1,\r\nZNAK,,5,\r\n**\r\n****\r\n";
  for (int i = 0; i < count; ++i) points += "no such point " + std::to_string(i) + "\r\n";
  testing::WriteWholeFile(dir.File("Punkty.acs"), points);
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

// The report in UTF-8 on a terminal unless told otherwise.
TEST_F(CliTest, EncodingOnATerminal) {
  testing::WriteWholeFile(dir.File("Punkty.acs"), kPolishPoints);
  ASSERT_EQ(Run(With({"-A"})).status, 0);
  const std::string cp1250 = testing::ReadWholeFile(dir.File("out.txt"));
  EXPECT_EQ(RunOnTerminal(dir, {"-A", "-o", "-"}), Cp1250ToUtf8(cp1250));
  EXPECT_EQ(RunOnTerminal(dir, {"-A", "-o", "-", "-e", "cp1250"}), cp1250);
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
  EXPECT_EQ(failed_list.err, "zestawnica-cli: " + dir.File("missing.edz") + ": nie ma takiego pliku ani folderu\n");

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

// Runs command with the shell in the test's folder; returns its exit
// status and what it wrote to the pipe.
std::pair<int, std::string> RunShell(const testing::TempDir& dir, const std::string& command) {
  FILE* pipe = ::popen(("cd '" + dir.path().string() + "' && " + command).c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Runs the real program with arguments in the test's folder, through the
// shell; returns its exit status and what it wrote to the pipe.
std::pair<int, std::string> RunProgram(const testing::TempDir& dir, const std::string& arguments) {
  return RunShell(dir, std::string(ZESTAWNICA_CLI) + " " + arguments);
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
              std::make_pair(1, std::string("zestawnica-cli: standardowe wyjście: brak miejsca na dysku\n")));
  }
}

// The real program loads the library that writes workbooks for a workbook
// only: every other run starts without it.
TEST_F(CliTest, TheWorkbookLibraryIsLoadedForAWorkbookOnly) {
  const struct {
    const char* arguments;
    bool loads;
  } cases[] = {
      {"-A -o out.txt", false}, {"-A -f csv -o out.csv", false}, {"-l", false}, {"-A -f xlsx -o out.xlsx", true}};
  for (const auto& run : cases) {
    SCOPED_TRACE(run.arguments);
    // The dynamic loader names every library it loads.
    const auto [status, loader_lines] =
        RunShell(dir, "LD_DEBUG=files " ZESTAWNICA_CLI " " + std::string(run.arguments) + " 2>&1 >/dev/null");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(loader_lines.find("libxlsxwriter") != std::string::npos, run.loads) << loader_lines;
  }
}

// Where the library that writes workbooks is missing, a workbook fails as
// a report that cannot be written, the earlier one kept, and every other
// run goes on. The library is hidden in a mount namespace of the test's
// own, which needs root.
TEST_F(CliTest, AMissingWorkbookLibraryFailsOnlyTheWorkbook) {
  if (::geteuid() != 0 || RunShell(dir, "unshare --mount true").first != 0) {
    GTEST_SKIP() << "hiding a library needs root and mount namespaces";
  }
  // Every copy the loader knows of, of every architecture, is hidden.
  auto run_without_library = [&](const std::string& arguments) {
    return RunShell(dir,
                    "unshare --mount sh -c 'for library in $(ldconfig -p | sed -n "
                    "\"s/^[[:space:]]*libxlsxwriter[.]so[.]" LXW_SOVERSION " .*=> //p\"); do "
                    "mount --bind /dev/null \"$library\" || exit; done; exec \"$@\"' - " ZESTAWNICA_CLI " " +
                        arguments + " 2>&1");
  };
  testing::WriteWholeFile(dir.File("out.xlsx"), "earlier workbook");
  const auto [status, said] = run_without_library("-A -f xlsx -o out.xlsx");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(said.rfind("zestawnica-cli: out.xlsx: nie mogę wczytać biblioteki arkuszy libxlsxwriter.so." LXW_SOVERSION
                       " (w Debianie: pakiet libxlsxwriter" LXW_SOVERSION "): ",
                       0),
            0u)
      << said;
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.xlsx")), "earlier workbook");
  EXPECT_EQ(run_without_library("-A -q -o out.txt").first, 0);
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")),
            testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
}

// "-" reads either input from standard input, a file or a pipe.
TEST_F(CliTest, StandardInputAsEitherFile) {
  const std::string report = testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt"));
  for (const char* arguments : {"-d - -A -o - < Dzialki.edz", "-p - -A -o - < Punkty.acs"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(RunProgram(dir, arguments), std::make_pair(0, report));
  }
  EXPECT_EQ(RunShell(dir, "cat Punkty.acs | " ZESTAWNICA_CLI " -A -p - -o -"), std::make_pair(0, report));
  // Standard input is read from where it stands in its file.
  testing::WriteWholeFile(dir.File("behind a line.acs"), "read by the shell\n" + testing::ReadWholeFile(dir.File("Punkty.acs")));
  EXPECT_EQ(RunShell(dir, "{ read -r line; " ZESTAWNICA_CLI " -A -p - -o -; } < 'behind a line.acs'"),
            std::make_pair(0, report));
}

// The real program names the parcels file as it was given.
TEST_F(CliTest, ErrorNamesTheFileAsGiven) {
  testing::WriteWholeFile(dir.File("Dzialki.edz"), "12-1\nx\ncztery\n");
  EXPECT_EQ(RunProgram(dir, "-A 2>&1"),
            std::make_pair(1, std::string("zestawnica-cli: Dzialki.edz:3: 'cztery' is not a valid integer value\n")));
}

// Whether process pid holds a descriptor of path, which it opens only
// once it has loaded both files and read the parcels.
bool Holds(pid_t pid, const std::string& path) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    if (std::filesystem::read_symlink(item.path(), error) == path) return true;
  }
  return false;
}

// The real program, stopped once it has loaded both files, whose files
// another program then rewrites and cuts short (it would fail were it held
// for a second); continued, the program reports what it loaded.
TEST_F(CliTest, FilesChangedWhileTheProgramIsStoppedAreCountedAsLoaded) {
  const std::string fifo = dir.File("report.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = Spawn(dir, {"-A", "-o", fifo});
  ASSERT_GT(pid, 0);
  // The report, a FIFO, holds the program until a reader comes.
  for (int waited = 0; waited < 30000 && !Holds(pid, fifo); ++waited) ::usleep(1000);
  ASSERT_TRUE(Holds(pid, fifo)) << "the program never reached its report";
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);

  EXPECT_TRUE(testing::RewriteInputsElsewhere(dir.File("Punkty.acs"), dir.File("Dzialki.edz")))
      << "the writer was held or failed";

  ASSERT_EQ(::kill(pid, SIGCONT), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY);
  std::string report;
  char buffer[4096];
  for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(got));
  ::close(reader);
  int status = -1;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(report, testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
}

// Names from the files and from the command line cannot drive the terminal
// or forge a line of their own: on the terminal and in every message they
// show escaped; the list in a pipe and the report keep the file's text.
TEST_F(CliTest, OutsideTextIsSafeOnATerminal) {
  testing::WriteWholeFile(dir.File("Punkty.acs"), "NR,,1,\r\nZ\x1B]0;PWNED\x07\x1B[2J,,5,\r\n**\r\n****\r\n");
  const std::vector<std::string> list = {"--parcels", "Dzialki.edz", "--points", "Punkty.acs", "--list"};
  EXPECT_EQ(Run(list, {.out_is_terminal = true}).out,
            "0\tNR\tniekodowany\t0\n1\tZ\\e]0;PWNED\\007\\e[2J\tkodowany\t0\n");
  EXPECT_EQ(Run(list).out, "0\tNR\tniekodowany\t0\n1\tZ\x1B]0;PWNED\x07\x1B[2J\tkodowany\t0\n");
  EXPECT_EQ(Run(With({"-a", "X"})).err,
            "zestawnica-cli: \"X\" nie jest atrybutem kodowanym. Można zaznaczyć:\n  Z\\e]0;PWNED\\007\\e[2J\n"
            "zestawnica-cli: opis opcji: zestawnica-cli --help\n");

  // The report shows the name escaped on a terminal, and keeps it in a
  // pipe.
  const std::string on_terminal = RunOnTerminal(dir, {"-A", "-o", "-"});
  EXPECT_NE(on_terminal.find("\r\nZ\\e]0;PWNED\\007\\e[2J\r\n"), std::string::npos) << on_terminal;
  EXPECT_EQ(on_terminal.find('\x1B'), std::string::npos) << on_terminal;
  EXPECT_NE(RunProgram(dir, "-A -o -").second.find("\r\nZ\x1B]0;PWNED\x07\x1B[2J\r\n"), std::string::npos);

  const std::string forged = "a\nzestawnica-cli: forged";
  EXPECT_EQ(Run({"-A", "--parcels", forged}).err,
            "zestawnica-cli: " + dir.File("a") + "\\nzestawnica-cli: forged: nie ma takiego pliku ani folderu\n");
  testing::WriteWholeFile(dir.File("Dzialki.edz"), "12-1\r\nx\r\n3\x1B[2J\r\n");
  EXPECT_EQ(Run(With({"-A"})).err,
            "zestawnica-cli: " + dir.File("Dzialki.edz") + ":3: '3\\e[2J' is not a valid integer value\n");
}

// A reader that stops early ends the program quietly, as it ends sort.
TEST_F(CliTest, ClosedPipeEndsQuietly) {
  WriteUnplacedPoints(dir, 200000);
  EXPECT_EQ(RunShell(dir, "{ " ZESTAWNICA_CLI " -A -o - 2>err.txt; echo $? >status.txt; } | head -c 10"),
            std::make_pair(0, std::string("no such po")));
  EXPECT_EQ(testing::ReadWholeFile(dir.File("status.txt")), "141\n") << "ended by SIGPIPE";
  EXPECT_EQ(testing::ReadWholeFile(dir.File("err.txt")), "");
}

// The real program, ended by a signal while it writes its outputs, leaves
// every earlier output as it was, no new name and nothing beside them.
TEST_F(CliTest, InterruptedRunLeavesNothingBehind) {
  WriteUnplacedPoints(dir, 300000);
  const struct {
    std::vector<std::string> args;
    std::string last_opened;  // the output whose temporary file is made last
    int signal;
  } cases[] = {
      {{"-A", "-q", "-o", "out.txt"}, "out.txt.", SIGINT},
      {{"-A", "-q", "-o", "out.txt", "--diagnostics=list.csv"}, "list.csv.", SIGTERM},
      {{"-A", "-q", "-f", "csv", "-o", "out.txt", "--diagnostics=new.csv"}, "new.csv.", SIGHUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last_opened);
    testing::WriteWholeFile(dir.File("out.txt"), "earlier");
    testing::WriteWholeFile(dir.File("list.csv"), "earlier list");
    // The program is stopped the moment its last temporary file appears,
    // so that the signal comes while the outputs are written; a run that
    // was done before it could be stopped is tried again.
    bool interrupted = false;
    for (int attempt = 0; attempt < 5 && !interrupted; ++attempt) {
      const int watch = ::inotify_init1(IN_CLOEXEC);
      ASSERT_GE(watch, 0);
      ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
      const pid_t pid = Spawn(dir, c.args);
      ASSERT_GT(pid, 0);
      std::string temp;
      alignas(inotify_event) char events[4096];
      while (temp.empty()) {
        const ssize_t got = ::read(watch, events, sizeof events);
        ASSERT_GT(got, 0);
        for (ssize_t at = 0; at < got; at += static_cast<ssize_t>(sizeof(inotify_event) + reinterpret_cast<const inotify_event*>(events + at)->len)) {
          const auto* event = reinterpret_cast<const inotify_event*>(events + at);
          if (std::string_view(event->name).starts_with(c.last_opened)) temp = event->name;
        }
      }
      ::close(watch);
      ::kill(pid, SIGSTOP);
      interrupted = std::filesystem::exists(dir.File(temp));
      ::kill(pid, interrupted ? c.signal : SIGKILL);
      ::kill(pid, SIGCONT);
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      if (!interrupted) {
        testing::WriteWholeFile(dir.File("out.txt"), "earlier");
        testing::WriteWholeFile(dir.File("list.csv"), "earlier list");
        std::filesystem::remove(dir.File("new.csv"));
        continue;
      }
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    }
    ASSERT_TRUE(interrupted) << "every run was done before it could be interrupted";
    std::vector<std::string> left;
    for (const auto& item : std::filesystem::directory_iterator(dir.path())) left.push_back(item.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Dzialki.edz", "Punkty.acs", "list.csv", "out.txt"}));
    EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "earlier");
    EXPECT_EQ(testing::ReadWholeFile(dir.File("list.csv")), "earlier list");
  }
}

// A reader that stops early ends the program while it writes the list to
// standard output: the report it had begun, on a new name, is gone.
TEST_F(CliTest, ClosedPipeRemovesTheUnfinishedReport) {
  WriteUnplacedPoints(dir, 200000);
  EXPECT_EQ(RunShell(dir, "{ " ZESTAWNICA_CLI " -A -o new.txt --diagnostics=- 2>err.txt; echo $? >status.txt; } | "
                          "head -c 3"),
            std::make_pair(0, std::string("\xEF\xBB\xBF")));
  EXPECT_EQ(testing::ReadWholeFile(dir.File("status.txt")), "141\n") << "ended by SIGPIPE";
  std::vector<std::string> left;
  for (const auto& item : std::filesystem::directory_iterator(dir.path())) left.push_back(item.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Dzialki.edz", "Punkty.acs", "err.txt", "status.txt"}));
}

// One output that cannot be finished, short (failing as it is flushed at
// the end) or long (failing while it is written), fails the run before any
// output is put in place: every earlier output stays as it was, a new name
// is not left, and nothing lies beside them.
TEST_F(CliTest, AnOutputThatCannotBeFinishedLeavesEveryEarlierOutput) {
  const struct {
    int unplaced;  // records in no parcel, a line of the list each
    std::string command;
    std::string said;
  } cases[] = {
      {0, "-A -o out.txt --diagnostics=/dev/full", "/dev/full: brak miejsca na dysku"},
      {20000, "-A -f csv -o out.txt --diagnostics=/dev/full", "/dev/full: brak miejsca na dysku"},
      {20000, "-A -f csv -o out.txt --diagnostics=list.csv", "list.csv: plik byłby za duży"},
      {0, "-A -o /dev/full --diagnostics=list.csv", "/dev/full: brak miejsca na dysku"},
  };
  for (const auto& c : cases) {
    for (const bool earlier : {true, false}) {
      SCOPED_TRACE(c.command + (earlier ? " over earlier outputs" : " on new names"));
      SetUp();
      if (c.unplaced > 0) WriteUnplacedPoints(dir, c.unplaced);
      std::filesystem::remove(dir.File("out.txt"));
      std::filesystem::remove(dir.File("list.csv"));
      if (earlier) {
        testing::WriteWholeFile(dir.File("out.txt"), "earlier");
        testing::WriteWholeFile(dir.File("list.csv"), "earlier list");
      }
      EXPECT_EQ(RunShell(dir, "ulimit -f 64 && " ZESTAWNICA_CLI " " + c.command + " 2>&1"),
                std::make_pair(1, "zestawnica-cli: " + c.said + "\n"));
      std::vector<std::string> left;
      for (const auto& item : std::filesystem::directory_iterator(dir.path())) left.push_back(item.path().filename());
      std::sort(left.begin(), left.end());
      EXPECT_EQ(left, earlier ? (std::vector<std::string>{"Dzialki.edz", "Punkty.acs", "list.csv", "out.txt"})
                              : (std::vector<std::string>{"Dzialki.edz", "Punkty.acs"}));
      if (earlier) {
        EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "earlier");
        EXPECT_EQ(testing::ReadWholeFile(dir.File("list.csv")), "earlier list");
      }
    }
  }
}

// The report and the list reaching one file, by any name or as standard
// output, is a usage error naming both: nothing is written, nothing is
// left.
TEST_F(CliTest, TwoOutputsToOneFileAreAUsageError) {
  testing::WriteWholeFile(dir.File("out.txt"), "earlier");
  std::filesystem::create_hard_link(dir.File("out.txt"), dir.File("hard.txt"));
  std::filesystem::create_symlink("out.txt", dir.File("sym.txt"));
  const std::string dot = dir.path().string() + "/./";
  const std::string usage = "\nzestawnica-cli: opis opcji: zestawnica-cli --help\n";
  auto refused = [&](const std::string& list, const std::string& report) {
    return "zestawnica-cli: lista rekordów do poprawy (" + list + ") i wynik (" + report +
           ") nie mogą iść do tego samego pliku." + usage;
  };
  for (const std::string& list : {dir.File("out.txt"), dot + "out.txt", dir.File("hard.txt"), dir.File("sym.txt")}) {
    const Outcome outcome = Run(With({"-A", "--diagnostics=" + list}));
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(outcome.err, refused(list, dir.File("out.txt")));
  }
  const Outcome new_name = Run({"-A", "--parcels", "Dzialki.edz", "--points", "Punkty.acs", "-o", "new.txt",
                                "--diagnostics=" + dot + "new.txt"});
  EXPECT_EQ(new_name.err, refused(dot + "new.txt", dir.File("new.txt")));
  std::vector<std::string> left;
  for (const auto& item : std::filesystem::directory_iterator(dir.path())) left.push_back(item.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Dzialki.edz", "Punkty.acs", "hard.txt", "out.txt", "sym.txt"}));
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "earlier");

  // Standard output, by "-", by its name, or as the file it is sent to.
  const std::pair<std::string, std::string> outputs[] = {
      {"-o - --diagnostics=/dev/stdout 2>&1", refused("/dev/stdout", "standardowe wyjście")},
      {"-o - --diagnostics=- 2>&1", refused("standardowe wyjście", "standardowe wyjście")},
      {"-o out.txt --diagnostics=- 2>&1 >>out.txt", refused("standardowe wyjście", "out.txt")},
  };
  for (const auto& [arguments, said] : outputs) {
    EXPECT_EQ(RunProgram(dir, "-A " + arguments), std::make_pair(kExitUsage, said));
  }
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "earlier");
}

// Standard output that is a disk is refused as a disk's name is, for the
// report and for the list; nothing is written there. A disk's device
// number that no driver serves stands for it, looked at only.
TEST_F(CliTest, StandardOutputOnADiskIsRefused) {
  if (::mknod(dir.File("disk").c_str(), S_IFBLK | 0600, ::makedev(7, 250)) != 0) {
    GTEST_SKIP() << "cannot make a device here";
  }
  testing::WriteWholeFile(dir.File("out.txt"), "earlier");
  const int disk = ::open(dir.File("disk").c_str(), O_PATH | O_CLOEXEC);
  const int saved_stdout = ::dup(STDOUT_FILENO);
  ASSERT_TRUE(disk >= 0 && saved_stdout >= 0 && ::dup2(disk, STDOUT_FILENO) == STDOUT_FILENO);
  const Outcome report = Run({"-A", "--parcels", "Dzialki.edz", "--points", "Punkty.acs", "--output=-"});
  const Outcome list = Run(With({"-A", "--diagnostics=-"}));
  ::dup2(saved_stdout, STDOUT_FILENO);
  ::close(saved_stdout);
  ::close(disk);
  const std::string refused =
      "zestawnica-cli: standardowe wyjście: to jest urządzenie blokowe (dysk); raportu nie zapisuję wprost na dysk\n";
  EXPECT_EQ(report.status, kExitFailure);
  EXPECT_EQ(report.err, refused);
  EXPECT_EQ(list.status, kExitFailure);
  EXPECT_EQ(list.err, refused);
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), "earlier");
}

// A file-size limit fails the run with its reason, leaving nothing behind.
TEST_F(CliTest, FileSizeLimitFailsTheRun) {
  WriteUnplacedPoints(dir, 20000);
  EXPECT_EQ(RunShell(dir, "ulimit -f 8 && " ZESTAWNICA_CLI " -A -o limited.txt 2>&1"),
            std::make_pair(1, std::string("zestawnica-cli: limited.txt: plik byłby za duży\n")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("limited.txt")));
  for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_FALSE(item.path().filename().string().starts_with("limited.txt")) << item.path();
  }
}

}  // namespace
}  // namespace zestawnica
