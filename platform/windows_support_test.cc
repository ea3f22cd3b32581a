/*
 * Compares what the Win32 helpers return with fixed texts, paths and codes. The relative-name case
 * goes further: it changes the process's working folder and creates a real file, so its steps
 * depend on their order.
 */
#include "platform/windows_support.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "test_support.h"
#include "text/error.h"

namespace zestawnica {
namespace {

// A working folder just short of the limit that the system sets it.
constexpr size_t kLongFolder = MAX_PATH - 20;

TEST(WindowsSupportTest, TextsCrossBetweenUtf8AndUtf16) {
  const std::string utf8 = "Działki gminy Łódź \xF0\x9F\x98\x80.edz";
  // U+1F600 lies past U+FFFF, so it takes four bytes in UTF-8 and a surrogate pair in UTF-16.
  const std::wstring utf16 = L"Dzia\u0142ki gminy \u0141\u00F3d\u017A \U0001F600.edz";
  EXPECT_EQ(Utf16(utf8), utf16);
  EXPECT_EQ(Utf8(utf16), utf8);
  EXPECT_EQ(Utf16(""), L"");
  EXPECT_EQ(Utf16("a\xFF" "b"), L"a\uFFFDb");  // no UTF-8
}

TEST(WindowsSupportTest, LongPathsTakeThePrefix) {
  EXPECT_EQ(WidePath("C:\\Dane\\Dzia\xC5\x82ki.edz"), L"C:\\Dane\\Dzia\u0142ki.edz");
  const std::string folder(300, 'a');
  // Windows takes a prefixed path literally, so "/" and ".." must be resolved before the prefix
  // goes on; the resolved path still has 314 characters.
  EXPECT_EQ(WidePath("C:\\" + folder + "/../" + folder + "\\Punkty.acs"),
            L"\\\\?\\C:\\" + std::wstring(300, L'a') + L"\\Punkty.acs");
  EXPECT_EQ(WidePath("\\\\serwer\\udzia\xC5\x82\\" + folder),
            L"\\\\?\\UNC\\serwer\\udzia\u0142\\" + std::wstring(300, L'a'));
}

// A short relative name under a long working folder is long all the same:
// its full path takes the prefix, and a file is made by it.
TEST(WindowsSupportTest, ARelativeNameCountsFromTheWorkingFolder) {
  const testing::TempDir dir;
  const std::wstring base = dir.path().wstring();
  // Fills the folder's path to exactly 240 characters, which needs a base shorter than 239. With a
  // separator and the 21 characters of name, the full path comes to 262, past MAX_PATH.
  const std::wstring folder = base + L"\\" + std::wstring(kLongFolder - base.size() - 1, L'a');
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  wchar_t previous[MAX_PATH];
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, previous), 0u);
  ASSERT_TRUE(::SetCurrentDirectoryW(folder.c_str()));
  const std::wstring name = L"Punkty gminy \u0141\u00F3d\u017A.acs";
  const std::wstring wide = WidePath(Utf8(name));
  const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  const bool made = file != INVALID_HANDLE_VALUE;
  // Opened with share mode 0, the file could not be deleted while this handle is open; likewise
  // the folder cannot be removed while it is the working folder.
  if (made) ::CloseHandle(file);
  ::SetCurrentDirectoryW(previous);
  EXPECT_EQ(wide, L"\\\\?\\" + folder + L"\\" + name);
  EXPECT_TRUE(made);
  ::DeleteFileW(wide.c_str());
  ::RemoveDirectoryW(folder.c_str());
}

TEST(WindowsSupportTest, ErrorsAreToldAsTheCoreTellsThem) {
  const struct {
    DWORD error;
    int code;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT}, {ERROR_PATH_NOT_FOUND, ENOENT},   {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_SHARING_VIOLATION, kFileInUse}, {ERROR_LOCK_VIOLATION, kFileInUse}, {ERROR_DISK_FULL, ENOSPC},
      {ERROR_DIRECTORY, ENOTDIR},     {ERROR_BROKEN_PIPE, EPIPE},        {ERROR_PIPE_NOT_CONNECTED, EPIPE},
      {ERROR_FILE_EXISTS, EEXIST},
      {ERROR_ALREADY_EXISTS, EEXIST}, {ERROR_NETWORK_ACCESS_DENIED, EACCES}, {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
      {ERROR_NETNAME_DELETED, EIO},   {ERROR_UNEXP_NET_ERR, EIO},        {ERROR_INVALID_FUNCTION, kWindowsError + 1},
  };
  // ERROR_INVALID_FUNCTION is 1, hence kWindowsError + 1 in its row.
  for (const auto& test : cases) EXPECT_EQ(ErrorCode(test.error), test.code) << test.error;
}

}  // namespace
}  // namespace zestawnica
