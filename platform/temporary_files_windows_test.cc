// The library's temporary file on Windows, where it lies in the folder of
// temporary files: nothing of it is left however the program ends.
#include "platform/temporary_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/windows_support.h"
#include "test_support.h"

namespace zestawnica {
namespace {

// Where the program below tells the name of its file, and what it does
// with it before it ends.
constexpr wchar_t kNameFileVariable[] = L"ZESTAWNICA_TEST_TEMPORARY_NAME_FILE";
constexpr wchar_t kStageVariable[] = L"ZESTAWNICA_TEST_TEMPORARY_STAGE";

// Run by the test below as a program of its own: makes the file, writes it
// by its name as the library does, and ends as an interruption ends the
// program, no destructor run: while the library writes, once the
// interruption's handler removed what it left ("writing"); while the
// library has the file open to pack the workbook, once the handler, on a
// thread of its own as Windows runs it, removed what it left ("packing");
// or once the library is done ("written").
TEST(TemporaryFilesWindowsTest, DISABLED_EndsWithTheFileMade) {
  const wchar_t* name_file = _wgetenv(kNameFileVariable);
  const wchar_t* stage_variable = _wgetenv(kStageVariable);
  if (name_file == nullptr || stage_variable == nullptr) {
    GTEST_SKIP() << "run only by NothingIsLeftHoweverTheProgramEnds";
  }
  const std::wstring stage = stage_variable;
  TemporaryFile file;
  ASSERT_EQ(file.Create(), 0);
  testing::WriteWholeFile(Utf8(name_file), file.name());
  // Opened as the library opens it: by the C library, sharing no removal.
  FILE* const writer = _wfopen(WidePath(file.name()).c_str(), L"wb");
  ASSERT_NE(writer, nullptr);
  ASSERT_EQ(std::fwrite("PK", 1, 2, writer), 2u);
  if (stage == L"packing") {
    std::thread handler([&file] { RemoveLeftovers(file.leftovers()); });
    ::Sleep(300);  // the library packing
    std::fclose(writer);
    handler.join();
  } else {
    std::fclose(writer);
    if (stage == L"writing") {
      RemoveLeftovers(file.leftovers());
    } else {
      file.MarkWritten();
    }
  }
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

TEST(TemporaryFilesWindowsTest, NothingIsLeftHoweverTheProgramEnds) {
  for (const wchar_t* stage : {L"writing", L"packing", L"written"}) {
    SCOPED_TRACE(Utf8(stage));
    const testing::TempDir dir;
    const std::string name_file = dir.File("name");
    ASSERT_TRUE(::SetEnvironmentVariableW(kNameFileVariable, Utf16(name_file).c_str()));
    ASSERT_TRUE(::SetEnvironmentVariableW(kStageVariable, stage));
    std::wstring program(MAX_PATH, L'\0');
    program.resize(::GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
    std::wstring command_line = L"\"" + program +
                                L"\" --gtest_filter=TemporaryFilesWindowsTest.DISABLED_EndsWithTheFileMade"
                                L" --gtest_also_run_disabled_tests";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &process));
    const OwnedHandle owned_process(process.hProcess);
    const OwnedHandle owned_thread(process.hThread);
    ASSERT_EQ(::WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ASSERT_EQ(status, static_cast<DWORD>(STATUS_CONTROL_C_EXIT)) << "the program ended early";
    const std::string name = testing::ReadWholeFile(name_file);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(::GetFileAttributesW(WidePath(name).c_str()), INVALID_FILE_ATTRIBUTES) << name << " is left";
    ::DeleteFileW(WidePath(name).c_str());
  }
  ::SetEnvironmentVariableW(kNameFileVariable, nullptr);
  ::SetEnvironmentVariableW(kStageVariable, nullptr);
}

}  // namespace
}  // namespace zestawnica
