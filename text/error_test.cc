#include "text/error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace zestawnica {
namespace {

TEST(InOutErrorTest, ErrnoMapsToTheMessagesUsersKnow) {
  const std::pair<int, std::string> cases[] = {
      {ENOENT, "File not found"},       {ENOTDIR, "Invalid filename"},
      {ENAMETOOLONG, "Invalid filename"}, {EINVAL, "Invalid filename"},
      {EMFILE, "Too many open files"},  {ENFILE, "Too many open files"},
      {EACCES, "File access denied"},   {EPERM, "File access denied"},
      {EROFS, "File access denied"},    {EISDIR, "File access denied"},
      {ENOSPC, "Disk full"},
#ifdef EDQUOT
      {EDQUOT, "Disk full"},
#endif
      {EIO, "I/O error " + std::to_string(EIO)},
      // errno 100 is not the code 100 "Read beyond end of file".
      {ENETDOWN, "I/O error " + std::to_string(ENETDOWN)},
      // Windows' errors go by Windows' numbers.
      {kFileInUse, "I/O error 32"},
      {kWindowsError + 1231, "I/O error 1231"},
  };
  for (const auto& [err, message] : cases) {
    EXPECT_EQ(std::string(InOutError::FromErrno(err).what()), message) << "errno " << err;
  }
}

// What a person reads after a file's name: the system's error in Polish,
// also for an errno without a word of its own.
TEST(InOutErrorTest, ReasonsArePolish) {
  const std::pair<int, std::string> cases[] = {
      {ENOENT, "nie ma takiego pliku ani folderu"},
      {EISDIR, "to jest folder, nie plik"},
      {EACCES, "brak uprawnień"},
      {ENOSPC, "brak miejsca na dysku"},
      {EFBIG, "plik byłby za duży"},
      {EEXIST, "plik już istnieje"},
      {ENETDOWN, "błąd systemu nr " + std::to_string(ENETDOWN)},
      {kFileInUse, "plik jest otwarty w innym programie; zamknij go i spróbuj ponownie"},
      {kWindowsError + 1231, "błąd systemu Windows nr 1231"},
  };
  for (const auto& [err, reason] : cases) {
    EXPECT_EQ(InOutError::FromErrno(err).reason(), reason) << "errno " << err;
    EXPECT_STREQ(LoadError("plik", err).what(), reason.c_str()) << "errno " << err;
  }
  EXPECT_EQ(InOutError(kFileNotOpen).reason(), "plik nie jest otwarty");
}

TEST(InOutErrorTest, CodesGiveTheirMessages) {
  EXPECT_STREQ(InOutError(100).what(), "Read beyond end of file");
  EXPECT_STREQ(InOutError(106).what(), "Invalid numeric input");
  EXPECT_STREQ(InOutError(kFileNotOpen).what(), "I/O error 103");
  EXPECT_EQ(InOutError(5).code(), 5);
}

TEST(ErrorTest, MessagesOfListsAndConversions) {
  EXPECT_STREQ(IndexError(-1).what(), "List index out of bounds (-1)");
  // The text of a conversion comes from a code page 1250 file.
  EXPECT_STREQ(ConvertError("\xB3\x9C").what(), "'łś' is not a valid integer value");
}

}  // namespace
}  // namespace zestawnica
