#include "report/temporary_room.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "text/error.h"

namespace zestawnica {
namespace {

TEST(TemporaryRoomTest, FolderFromTmpdirWhenItIsAbsolute) {
  const char* const saved = std::getenv("TMPDIR");
  const std::string kept = saved != nullptr ? saved : "";
  const struct {
    const char* tmpdir;  // nullptr: unset
    const char* folder;
  } cases[] = {{"/var/tmp", "/var/tmp"}, {"tymczasowe", "/tmp"}, {"", "/tmp"}, {nullptr, "/tmp"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.tmpdir != nullptr ? test.tmpdir : "(unset)");
    if (test.tmpdir != nullptr) {
      ::setenv("TMPDIR", test.tmpdir, 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    EXPECT_EQ(TemporaryFolder(), test.folder);
  }
  if (saved != nullptr) {
    ::setenv("TMPDIR", kept.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

TEST(TemporaryRoomTest, RefusalsNameTheFolderAndTheRoom) {
  EXPECT_NO_THROW(EnsureTemporaryRoom("/", 0));
  try {
    EnsureTemporaryRoom("/no such folder", 0);
    FAIL();
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "folder plików tymczasowych /no such folder: nie ma takiego pliku ani folderu");
  }
  // More than any disk holds; what is needed rounds up, what is free down.
  try {
    EnsureTemporaryRoom("/", uint64_t{1} << 62);
    FAIL();
  } catch (const InOutError& error) {
    EXPECT_TRUE(std::regex_match(error.what(), std::regex("brak miejsca w folderze plików tymczasowych / "
                                                          "\\(potrzeba do 4398046511104,0 MiB, wolne [0-9]+,[0-9] MiB\\)")))
        << error.what();
  }
}

}  // namespace
}  // namespace zestawnica
