#include "platform/windows_support.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "text/error.h"

namespace zestawnica {
namespace {

TEST(WindowsSupportTest, TextsCrossBetweenUtf8AndUtf16) {
  const std::string utf8 = "Działki gminy Łódź \xF0\x9F\x98\x80.edz";
  const std::wstring utf16 = L"Dzia\u0142ki gminy \u0141\u00F3d\u017A \U0001F600.edz";
  EXPECT_EQ(Utf16(utf8), utf16);
  EXPECT_EQ(Utf8(utf16), utf8);
  EXPECT_EQ(Utf16(""), L"");
  EXPECT_EQ(Utf16("a\xFF" "b"), L"a\uFFFDb");  // no UTF-8
}

TEST(WindowsSupportTest, LongPathsTakeThePrefix) {
  EXPECT_EQ(WidePath("C:\\Dane\\Dzia\xC5\x82ki.edz"), L"C:\\Dane\\Dzia\u0142ki.edz");
  const std::string folder(300, 'a');
  EXPECT_EQ(WidePath("C:\\" + folder + "/../" + folder + "\\Punkty.acs"),
            L"\\\\?\\C:\\" + std::wstring(300, L'a') + L"\\Punkty.acs");
  EXPECT_EQ(WidePath("\\\\serwer\\udzia\xC5\x82\\" + folder),
            L"\\\\?\\UNC\\serwer\\udzia\u0142\\" + std::wstring(300, L'a'));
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
  for (const auto& test : cases) EXPECT_EQ(ErrorCode(test.error), test.code) << test.error;
}

}  // namespace
}  // namespace zestawnica
