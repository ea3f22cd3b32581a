#include "report/temporary_room.h"

#include <gtest/gtest.h>

#include <regex>

#include "text/error.h"

namespace zestawnica {
namespace {

TEST(TemporaryRoomTest, RefusalsNameTheFolderAndTheRoom) {
  EXPECT_NO_THROW(EnsureTemporaryRoom("/tmp", 0));
  const struct {
    const char* folder;
    uint64_t bytes;
    const char* refusal;  // a regular expression
  } cases[] = {
      {"/no such folder", 0, "folder plików tymczasowych /no such folder: nie ma takiego pliku ani folderu"},
      // Nothing can be made in it, not even by root.
      {"/etc/passwd", 0, "folder plików tymczasowych /etc/passwd: .+"},
      // More than any disk holds; what is needed rounds up, what is free
      // down.
      {"/tmp", (uint64_t{1} << 62) + 1,
       "brak miejsca w folderze plików tymczasowych /tmp \\(potrzeba do 4398046511104,1 MiB, wolne [0-9]+,[0-9] MiB\\)"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.folder);
    try {
      EnsureTemporaryRoom(test.folder, test.bytes);
      ADD_FAILURE() << "no refusal";
    } catch (const InOutError& error) {
      EXPECT_TRUE(std::regex_match(error.what(), std::regex(test.refusal))) << error.what();
    }
  }
}

}  // namespace
}  // namespace zestawnica
