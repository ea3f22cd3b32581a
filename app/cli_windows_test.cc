// The real program on Windows: files held by other programs, the system's
// reserved names, Polish names and standard input and output as bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/cli_test_fixture.h"
#include "platform/windows_support.h"
#include "test_support.h"

namespace zestawnica {
namespace {

// What the real program wrote and how it ended.
struct Finished {
  DWORD status;
  std::string out;
  std::string err;
};

// An argument of a command line, in the quotes that the C runtime's
// parser takes apart again.
std::wstring Quoted(const std::string& argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : Utf16(argument)) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// The program's path; the build names it by its path on the building
// system, which the current drive takes as it is.
std::string ProgramPath() {
  std::string program = ZESTAWNICA_CLI;
  for (char& c : program) c = c == '/' ? '\\' : c;
  return program;
}

// A file that the program started may inherit as a standard handle.
OwnedHandle InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return OwnedHandle(::CreateFileW(WidePath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                   disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The program's command line for args.
std::wstring CommandLine(const std::vector<std::string>& args) {
  std::wstring command_line = Quoted(ProgramPath());
  for (const std::string& arg : args) command_line += L" " + Quoted(arg);
  return command_line;
}

// Starts the real program in dir with args and the three standard handles
// given (inheritable), with creation flags flags; the process's handle, or
// none where it could not start.
OwnedHandle StartProgram(const testing::TempDir& dir, const std::vector<std::string>& args, HANDLE in, HANDLE out,
                         HANDLE err, DWORD flags = 0) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  std::wstring command_line = CommandLine(args);
  if (!::CreateProcessW(Utf16(ProgramPath()).c_str(), command_line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        WidePath(testing::Utf8Of(dir.path())).c_str(), &startup, &process)) {
    return OwnedHandle();
  }
  ::CloseHandle(process.hThread);
  return OwnedHandle(process.hProcess);
}

// Waits for process to end, a minute at most (a program held for good
// fails the test rather than hangs it): its exit status.
DWORD ExitStatus(const OwnedHandle& process) {
  if (::WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), INFINITE);
  }
  DWORD status = ~DWORD{0};
  ::GetExitCodeProcess(process.get(), &status);
  return status;
}

// Runs the real program in dir with args, its standard input read from the
// file at input and its two outputs kept in files outside dir.
Finished RunProgram(const testing::TempDir& dir, const std::vector<std::string>& args, const std::string& input) {
  const testing::TempDir outputs;
  const std::string out_path = outputs.File("out");
  const std::string err_path = outputs.File("err");
  Finished finished{~DWORD{0}, "", ""};
  {
    const OwnedHandle in = InheritableFile(input, GENERIC_READ, OPEN_EXISTING);
    const OwnedHandle out = InheritableFile(out_path, GENERIC_WRITE, CREATE_ALWAYS);
    const OwnedHandle err = InheritableFile(err_path, GENERIC_WRITE, CREATE_ALWAYS);
    if (!in.valid() || !out.valid() || !err.valid()) return finished;
    const OwnedHandle process = StartProgram(dir, args, in.get(), out.get(), err.get());
    if (!process.valid()) return finished;
    finished.status = ExitStatus(process);
  }
  finished.out = testing::ReadWholeFile(out_path);
  finished.err = testing::ReadWholeFile(err_path);
  return finished;
}

class CliWindowsTest : public CliTest {
 protected:
  const std::string report_ = testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt"));
  const std::string nothing_ = dir.File("Dzialki.edz");  // standard input where none is read
};

// A report that another program holds open without sharing it (as Excel
// holds a workbook), or only reads but lets no one remove, is refused with
// a reason a person can act on: the earlier report stays as it was, and
// no temporary file is left beside it. The diagnostics list alike, told
// before the run writes anything.
TEST_F(CliWindowsTest, AReportHeldByAnotherProgramIsKeptAndToldOf) {
  const struct {
    DWORD access;
    DWORD share;
  } holders[] = {{GENERIC_READ | GENERIC_WRITE, 0}, {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE}};
  for (const auto& holding : holders) {
    for (const char* option : {"-o", "--diagnostics"}) {
      SCOPED_TRACE(std::string(option) + ", held sharing " + std::to_string(holding.share));
      const std::string held = dir.File("held.txt");
      testing::WriteWholeFile(held, "earlier");
      std::vector<std::string> args = {"-A", "-o", "out.txt"};
      if (option == std::string("-o")) args[2] = "held.txt";
      else args.push_back("--diagnostics=held.txt");
      Finished finished;
      {
        const OwnedHandle holder(::CreateFileW(WidePath(held).c_str(), holding.access, holding.share, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder.valid());
        finished = RunProgram(dir, args, nothing_);
      }
      EXPECT_EQ(finished.status, 1u);
      EXPECT_NE(finished.err.find("held.txt: plik jest otwarty w innym programie; zamknij go i spróbuj ponownie"),
                std::string::npos)
          << finished.err;
      EXPECT_EQ(testing::ReadWholeFile(held), "earlier");
      EXPECT_EQ(testing::FileNamesIn(dir.path()),
                (std::vector<std::string>{"Dzialki.edz", "Punkty.acs", "held.txt"}));
    }
  }
}

// NUL takes the report or the list as /dev/null does, whatever the letter
// case and with an extension too; no file of that name appears.
TEST_F(CliWindowsTest, TheNullDeviceTakesTheReport) {
  for (const std::string name : {"NUL", "nul", "NUL.txt"}) {
    SCOPED_TRACE(name);
    const Finished report = RunProgram(dir, {"-A", "-q", "-o", name}, nothing_);
    EXPECT_EQ(report.status, 0u) << report.err;
    EXPECT_EQ(testing::FileNamesIn(dir.path()), (std::vector<std::string>{"Dzialki.edz", "Punkty.acs"}));
    const Finished list = RunProgram(dir, {"-A", "-q", "-o", "-", "--diagnostics=" + name}, nothing_);
    EXPECT_EQ(list.status, 0u) << list.err;
    EXPECT_EQ(list.out, report_);
    EXPECT_EQ(testing::FileNamesIn(dir.path()), (std::vector<std::string>{"Dzialki.edz", "Punkty.acs"}));
  }
}

// Devices by their names: the console takes the report as a terminal does
// where the program has one, and is refused with a reason where it has
// none; a disk or a volume is refused; none leaves a file behind.
//
// The console's cases need a console that takes text: Wine, started
// without a terminal, gives a program one that takes none (they were
// checked by hand in a terminal, through `script`).
TEST_F(CliWindowsTest, DevicesAreWrittenInPlaceOrRefused) {
  // A console of this test's own, which the program shares unless started
  // detached.
  ::FreeConsole();
  ASSERT_TRUE(::AllocConsole());
  const OwnedHandle screen(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  DWORD mode;
  const bool console_takes_text = ::GetConsoleMode(screen.get(), &mode) != 0;
  const struct {
    const char* name;
    DWORD flags;
    DWORD status;
    const char* told;
  } cases[] = {
      {"CON", 0, 0, "Wynik zapisałem do pliku CON"},
      {"\\\\.\\CON", 0, 0, "Wynik zapisałem do pliku \\\\.\\CON"},
      {"CON", DETACHED_PROCESS, 1, "CON: program nie ma okna konsoli, w którym mógłby to wypisać"},
      {"\\\\.\\NUL", 0, 0, "Wynik zapisałem do pliku \\\\.\\NUL"},
      {"\\\\.\\C:", 0, 1, "\\\\.\\C:: to jest urządzenie blokowe (dysk); raportu nie zapisuję wprost na dysk"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.flags == 0 && std::string(test.name).ends_with("CON") && !console_takes_text) continue;
    const testing::TempDir outputs;
    const std::string err_path = outputs.File("err");
    DWORD status = ~DWORD{0};
    {
      const OwnedHandle in = InheritableFile(nothing_, GENERIC_READ, OPEN_EXISTING);
      const OwnedHandle err = InheritableFile(err_path, GENERIC_WRITE, CREATE_ALWAYS);
      const OwnedHandle process = StartProgram(dir, {"-A", "-o", test.name}, in.get(), err.get(), err.get(),
                                               test.flags);
      ASSERT_TRUE(process.valid());
      status = ExitStatus(process);
    }
    EXPECT_EQ(status, test.status);
    const std::string told = testing::ReadWholeFile(err_path);
    EXPECT_NE(told.find(test.told), std::string::npos) << told;
    EXPECT_EQ(testing::FileNamesIn(dir.path()), (std::vector<std::string>{"Dzialki.edz", "Punkty.acs"}));
  }
}

// The list of the records to fix goes to standard output for "-", beside a
// report in a file, as it would to a file of its own; no file appears for it.
TEST_F(CliWindowsTest, TheListGoesToStandardOutput) {
  ASSERT_EQ(RunProgram(dir, {"-A", "-q", "-o", "report.txt", "--diagnostics=list.csv"}, nothing_).status, 0u);
  const Finished finished = RunProgram(dir, {"-A", "-q", "-o", "out.txt", "--diagnostics=-"}, nothing_);
  EXPECT_EQ(finished.status, 0u) << finished.err;
  EXPECT_EQ(finished.out, testing::ReadWholeFile(dir.File("list.csv")));
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), testing::ReadWholeFile(dir.File("report.txt")));
  EXPECT_EQ(testing::FileNamesIn(dir.path()),
            (std::vector<std::string>{"Dzialki.edz", "Punkty.acs", "list.csv", "out.txt", "report.txt"}));
}

// Polish names with spaces, of the files read and of the report.
TEST_F(CliWindowsTest, PolishNamesWithSpaces) {
  const std::string parcels = dir.File("Działki gminy Łęczna.edz");
  const std::string points = dir.File("Punkty źródłowe.acs");
  testing::WriteWholeFile(parcels, testing::ReadWholeFile(dir.File("Dzialki.edz")));
  testing::WriteWholeFile(points, testing::ReadWholeFile(dir.File("Punkty.acs")));
  const Finished finished =
      RunProgram(dir, {"-A", "-d", parcels, "-p", points, "-o", "zestawienie żółte.txt"}, nothing_);
  EXPECT_EQ(finished.status, 0u) << finished.err;
  EXPECT_EQ(testing::ReadWholeFile(dir.File("zestawienie żółte.txt")), report_);
  EXPECT_NE(finished.err.find("zestawienie żółte.txt"), std::string::npos) << finished.err;
}

// The names of the files in folder, sorted: MinGW's standard library
// lists no folder past the old limit of 260 characters.
std::vector<std::string> NamesInLongFolder(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(WidePath(folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = Utf8(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// Removes folder with everything in it, which the test folder's own
// removal cannot reach past the old limit.
void RemoveLongFolder(const std::string& folder) {
  for (const std::string& name : NamesInLongFolder(folder)) {
    const std::wstring path = WidePath(folder + "\\" + name);
    if (::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveLongFolder(folder + "\\" + name);
    } else {
      ::DeleteFileW(path.c_str());
    }
  }
  ::RemoveDirectoryW(WidePath(folder).c_str());
}

// Files in a folder whose path is longer than the old limit of 260
// characters, with Polish letters in every name: the inputs are read from
// there and the report, in each format, and the list are written there, as
// they are written in a short folder.
TEST_F(CliWindowsTest, PathsPastTheOldLimit) {
  const std::string top = testing::Utf8Of(dir.path()) + "\\Folder żółtej gęśli";
  const struct Removal {
    const std::string& folder;
    ~Removal() { RemoveLongFolder(folder); }
  } removal{top};
  std::string deep = top;
  ASSERT_TRUE(::CreateDirectoryW(WidePath(top).c_str(), nullptr));
  for (int i = 0; i < 10; ++i) {
    deep += "\\Folder żółtej gęśli numer " + std::to_string(i);
    ASSERT_TRUE(::CreateDirectoryW(WidePath(deep).c_str(), nullptr));
  }
  ASSERT_GT(Utf16(deep).size(), 300u);
  const std::string parcels = deep + "\\Działki.edz";
  const std::string points = deep + "\\Punkty źródłowe.acs";
  testing::WriteWholeFile(parcels, testing::ReadWholeFile(dir.File("Dzialki.edz")));
  testing::WriteWholeFile(points, testing::ReadWholeFile(dir.File("Punkty.acs")));
  for (const char* format : {"text", "csv", "xlsx"}) {
    SCOPED_TRACE(format);
    const std::vector<std::string> inputs = {"-A", "--format", format, "-d", parcels, "-p", points};
    std::vector<std::string> short_run = inputs;
    short_run.insert(short_run.end(), {"-o", "short.out", "--diagnostics=short.csv"});
    ASSERT_EQ(RunProgram(dir, short_run, nothing_).status, 0u);
    std::vector<std::string> deep_run = inputs;
    deep_run.insert(deep_run.end(),
                    {"-o", deep + "\\Zestawienie łąk.out", "--diagnostics=" + deep + "\\Do poprawy.csv"});
    const Finished finished = RunProgram(dir, deep_run, nothing_);
    EXPECT_EQ(finished.status, 0u) << finished.err;
    EXPECT_EQ(NamesInLongFolder(deep),
              (std::vector<std::string>{"Do poprawy.csv", "Działki.edz", "Punkty źródłowe.acs", "Zestawienie łąk.out"}));
    const std::string report = testing::ReadWholeFile(deep + "\\Zestawienie łąk.out");
    if (std::string(format) == "xlsx") {
      EXPECT_EQ(report.substr(0, 2), "PK");  // its time of writing differs from the other's
    } else {
      EXPECT_EQ(report, testing::ReadWholeFile(dir.File("short.out")));
    }
    EXPECT_EQ(testing::ReadWholeFile(deep + "\\Do poprawy.csv"), testing::ReadWholeFile(dir.File("short.csv")));
  }
}

// Standard input and output carry bytes: CR LF stays CR LF, and byte 1A,
// which ends a text file for the C runtime, is a byte like any other.
TEST_F(CliWindowsTest, StandardInputAndOutputAreBytes) {
  // A code's description holding byte 1A, the records behind it.
  std::string points = testing::ReadWholeFile(dir.File("Punkty.acs"));
  const size_t description = points.find("ZNAK,1,kamien,");
  ASSERT_NE(description, std::string::npos);
  points.insert(description + 10, "\x1A");
  testing::WriteWholeFile(dir.File("Punkty.acs"), points);
  const Finished from_file = RunProgram(dir, {"-A", "-q", "-o", "-"}, nothing_);
  ASSERT_EQ(from_file.status, 0u) << from_file.err;
  ASSERT_NE(from_file.out.find('\x1A'), std::string::npos) << "the description is in the report";
  EXPECT_EQ(from_file.out.find("\r\r\n"), std::string::npos);

  const Finished from_input = RunProgram(dir, {"-A", "-q", "-p", "-", "-o", "-"}, dir.File("Punkty.acs"));
  EXPECT_EQ(from_input.status, 0u) << from_input.err;
  EXPECT_EQ(from_input.out, from_file.out);

  ASSERT_EQ(RunProgram(dir, {"-A", "-q", "-o", "out.txt"}, nothing_).status, 0u);
  EXPECT_EQ(testing::ReadWholeFile(dir.File("out.txt")), from_file.out);
}

// Whether the tests run under Wine rather than on Windows.
bool IsWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Whether a file whose name begins with prefix stands in dir.
bool HoldsFileStartingWith(const testing::TempDir& dir, const std::string& prefix) {
  for (const std::string& name : testing::FileNamesIn(dir.path())) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

// This process's answer to an interruption meant for the program it
// started: handled, the test goes on.
BOOL WINAPI IgnoreInterruption(DWORD) { return TRUE; }

// Ctrl+C and Ctrl+Break end a run caught while it writes: its temporary
// file goes, and so does the empty report a run created for a name that
// was free; an earlier report stays as it was. The run is held while it
// writes: its list of records to fix goes to a pipe that nobody reads.
// Both events go to every program of the console, this test's own too,
// which handles them and goes on. (Wine 8 delivers Ctrl+C only: it
// refuses to generate Ctrl+Break.)
TEST_F(CliWindowsTest, AnInterruptedRunLeavesTheEarlierReport) {
  // A console of this test's own, which the program shares: the tests run
  // without one, or in one that other programs share.
  ::FreeConsole();
  ASSERT_TRUE(::AllocConsole());
  ::SetConsoleCtrlHandler(IgnoreInterruption, TRUE);
  std::string points = testing::ReadWholeFile(dir.File("Punkty.acs"));
  for (int i = 0; i < 100000; ++i) points += "999,1\r\n";  // no parcel: a line of the list each
  testing::WriteWholeFile(dir.File("Punkty.acs"), points);
  const std::string earlier = dir.File("earlier.txt");
  testing::WriteWholeFile(earlier, "earlier");
  const struct {
    DWORD event;
    const char* report;
  } cases[] = {
      {CTRL_C_EVENT, "earlier.txt"},
      {CTRL_C_EVENT, "new.txt"},
      {CTRL_BREAK_EVENT, "earlier.txt"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string(test.report) + (test.event == CTRL_C_EVENT ? " Ctrl+C" : " Ctrl+Break"));
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(::CreatePipe(&read_end, &write_end, &inherit, 0));
    const OwnedHandle reader(read_end);
    OwnedHandle writer(write_end);
    const OwnedHandle in = InheritableFile(nothing_, GENERIC_READ, OPEN_EXISTING);
    const OwnedHandle process =
        StartProgram(dir, {"-A", "-q", "-o", test.report, "--diagnostics=-"}, in.get(), writer.get(), writer.get());
    ASSERT_TRUE(process.valid());
    writer.Reset(INVALID_HANDLE_VALUE);
    const std::string temporary = std::string(test.report) + ".";
    for (int waited = 0; waited < 600 && !HoldsFileStartingWith(dir, temporary); ++waited) ::Sleep(50);
    ASSERT_TRUE(HoldsFileStartingWith(dir, temporary)) << "the run writes its report";
    if (!::GenerateConsoleCtrlEvent(test.event, 0)) {
      ::TerminateProcess(process.get(), 1);
      ::WaitForSingleObject(process.get(), INFINITE);
      if (test.event == CTRL_BREAK_EVENT && IsWine()) continue;
      ADD_FAILURE() << "the event could not be sent: " << ::GetLastError();
      continue;
    }
    EXPECT_EQ(::WaitForSingleObject(process.get(), 60000), WAIT_OBJECT_0) << "the run ends";
    DWORD status = 0;
    ::GetExitCodeProcess(process.get(), &status);
    EXPECT_EQ(status, static_cast<DWORD>(STATUS_CONTROL_C_EXIT)) << "an interrupted run told as one";
    EXPECT_EQ(testing::FileNamesIn(dir.path()),
              (std::vector<std::string>{"Dzialki.edz", "Punkty.acs", "earlier.txt"}));
    EXPECT_EQ(testing::ReadWholeFile(earlier), "earlier");
  }
  ::SetConsoleCtrlHandler(IgnoreInterruption, FALSE);
}

}  // namespace
}  // namespace zestawnica
