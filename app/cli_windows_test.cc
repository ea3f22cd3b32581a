// The real program on Windows: files held by other programs, the system's
// reserved names, Polish names and standard input and output as bytes.
#include <gtest/gtest.h>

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

// A file that the program started may inherit as a standard handle.
OwnedHandle InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return OwnedHandle(::CreateFileW(WidePath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                   disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Runs the real program in dir with args, its standard input read from the
// file at input and its two outputs kept in files outside dir.
Finished RunProgram(const testing::TempDir& dir, const std::vector<std::string>& args, const std::string& input) {
  const testing::TempDir outputs;
  const std::string out_path = outputs.File("out");
  const std::string err_path = outputs.File("err");
  // The build names the program by its path on the building system; the
  // current drive takes it as it is.
  std::string program = ZESTAWNICA_CLI;
  for (char& c : program) c = c == '/' ? '\\' : c;
  std::wstring command_line = Quoted(program);
  for (const std::string& arg : args) command_line += L" " + Quoted(arg);
  Finished finished{~DWORD{0}, "", ""};
  {
    const OwnedHandle in = InheritableFile(input, GENERIC_READ, OPEN_EXISTING);
    const OwnedHandle out = InheritableFile(out_path, GENERIC_WRITE, CREATE_ALWAYS);
    const OwnedHandle err = InheritableFile(err_path, GENERIC_WRITE, CREATE_ALWAYS);
    if (!in.valid() || !out.valid() || !err.valid()) return finished;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(Utf16(program).c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          WidePath(testing::Utf8Of(dir.path())).c_str(), &startup, &process)) {
      return finished;
    }
    const OwnedHandle owned_process(process.hProcess);
    const OwnedHandle owned_thread(process.hThread);
    // A program held for good fails the test rather than hangs it.
    if (::WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
      ::TerminateProcess(process.hProcess, 1);
      ::WaitForSingleObject(process.hProcess, INFINITE);
    }
    ::GetExitCodeProcess(process.hProcess, &finished.status);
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

}  // namespace
}  // namespace zestawnica
