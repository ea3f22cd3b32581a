/*
 * Checks that TemporaryFolder() takes TMPDIR only when it holds an absolute path and otherwise
 * gives /tmp.
 */
#include "platform/temporary_files.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zestawnica {
namespace {

TEST(TemporaryFilesPosixTest, FolderFromTmpdirWhenItIsAbsolute) {
  const char* const saved = std::getenv("TMPDIR");
  // Copied, since setenv and unsetenv may change the text that getenv points to; afterwards saved
  // only tells whether the variable was set.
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

}  // namespace
}  // namespace zestawnica
