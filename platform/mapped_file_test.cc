#include "platform/mapped_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "test_support.h"

namespace zestawnica {
namespace {

// Runs change in a child process and waits for it to end; the child's
// open for writing or truncation waits until the lease is given back.
void InChildProcess(const std::function<bool()>& change) { ASSERT_TRUE(testing::RunInChild(change)); }

class OpenFile {
 public:
  OpenFile(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool Rewrite(const std::string& path, const std::string& bytes) {
  OpenFile file(path, O_WRONLY | O_TRUNC);
  return file.fd() >= 0 && ::write(file.fd(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// The mapping under a lease, which only the platform's build has.
class MappedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef ZESTAWNICA_PORTABLE
    GTEST_SKIP() << "the portable build maps no file";
#endif
  }
};

// The portable build refuses every file, so that the loader reads it.
TEST(MappedFilePortableTest, RefusesEveryFile) {
#ifndef ZESTAWNICA_PORTABLE
  GTEST_SKIP() << "this build maps files";
#endif
  testing::TempDir dir;
  testing::WriteWholeFile(dir.File("f"), "abc");
  OpenFile file(dir.File("f"), O_RDONLY);
  MappedFile mapped;
  EXPECT_FALSE(mapped.Map(file.fd(), 3));
  EXPECT_EQ(mapped.data(), nullptr);
}

TEST_F(MappedFileTest, MapsTheBytesFollowedByNul) {
  testing::TempDir dir;
  for (const size_t size : {size_t{1}, size_t{4095}, size_t{4096}, size_t{3 * 4096 + 7}}) {
    std::string bytes(size, 'x');
    bytes.back() = '\xB9';
    testing::WriteWholeFile(dir.File("f"), bytes);
    OpenFile file(dir.File("f"), O_RDONLY);
    MappedFile mapped;
    ASSERT_TRUE(mapped.Map(file.fd(), size)) << size;
    EXPECT_EQ(std::string(mapped.data(), size), bytes);
    EXPECT_EQ(mapped.data()[size], '\0') << size;
    mapped.Unmap();
    EXPECT_EQ(mapped.data(), nullptr);
  }
}

TEST_F(MappedFileTest, RefusedWhenTheFileCannotBeHeldUnchanged) {
  testing::TempDir dir;
  testing::WriteWholeFile(dir.File("f"), "abc");
  OpenFile file(dir.File("f"), O_RDONLY);
  MappedFile mapped;
  {
    OpenFile writer(dir.File("f"), O_WRONLY);
    EXPECT_FALSE(mapped.Map(file.fd(), 3)) << "open for writing elsewhere";
  }
  EXPECT_FALSE(mapped.Map(file.fd(), 4)) << "the size changed since it was taken";
  EXPECT_EQ(mapped.data(), nullptr);
  EXPECT_TRUE(mapped.Map(file.fd(), 3));
}

// Whoever writes to the file afterwards, in this program or another, the
// mapped bytes stay as they were, and the writer gets its way.
TEST_F(MappedFileTest, KeepsTheBytesWhenTheFileIsChanged) {
  const std::string old_bytes = std::string(10000, 'o') + "\r\nend";
  struct Case {
    const char* how;
    std::function<void(const std::string& path)> change;
    std::string new_bytes;
  };
  const Case cases[] = {
      {"rewritten here", [](const std::string& path) { ASSERT_TRUE(Rewrite(path, "new")); }, "new"},
      {"rewritten by another program",
       [](const std::string& path) { InChildProcess([&] { return Rewrite(path, "newer"); }); }, "newer"},
      {"cut short by another program",
       [](const std::string& path) { InChildProcess([&] { return ::truncate(path.c_str(), 0) == 0; }); }, ""},
      {"written in place by another program",
       [](const std::string& path) {
         InChildProcess([&] {
           OpenFile file(path, O_RDWR);
           return ::pwrite(file.fd(), "XY", 2, 4096) == 2;
         });
       },
       old_bytes.substr(0, 4096) + "XY" + old_bytes.substr(4098)},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.File("f");
    testing::WriteWholeFile(path, old_bytes);
    MappedFile mapped;
    {
      OpenFile file(path, O_RDONLY);
      ASSERT_TRUE(mapped.Map(file.fd(), old_bytes.size())) << c.how;
    }
    c.change(path);
    EXPECT_EQ(std::string(mapped.data(), old_bytes.size()), old_bytes) << c.how;
    EXPECT_EQ(testing::ReadWholeFile(path), c.new_bytes) << c.how;
  }
}

// A mapping made on a thread that has ended since still keeps its bytes,
// and the writer is not held until the system breaks the lease by force
// (the child is stopped by its alarm long before that).
TEST_F(MappedFileTest, KeepsTheBytesWhenMappedOnAThreadThatEnded) {
  testing::TempDir dir;
  const std::string path = dir.File("f");
  testing::WriteWholeFile(path, "old bytes");
  MappedFile mapped;
  std::thread([&] {
    OpenFile file(path, O_RDONLY);
    ASSERT_TRUE(mapped.Map(file.fd(), 9));
  }).join();
  InChildProcess([&] { return Rewrite(path, "garbage\r\n"); });
  EXPECT_EQ(std::string(mapped.data(), 9), "old bytes");
  EXPECT_EQ(testing::ReadWholeFile(path), "garbage\r\n");
}

// Each mapping of a file holds a lease of its own, whether the file was
// opened once for each or once for both; a writer waits for all of them,
// and every one keeps its bytes.
TEST_F(MappedFileTest, EveryMappingOfAFileKeepsItsBytes) {
  testing::TempDir dir;
  const std::string path = dir.File("f");
  for (const bool opened_once : {false, true}) {
    testing::WriteWholeFile(path, "old bytes");
    MappedFile first;
    MappedFile second;
    {
      OpenFile file(path, O_RDONLY);
      OpenFile again(path, O_RDONLY);
      ASSERT_TRUE(first.Map(file.fd(), 9));
      ASSERT_TRUE(second.Map(opened_once ? file.fd() : again.fd(), 9));
    }
    InChildProcess([&] { return ::truncate(path.c_str(), 0) == 0; });
    EXPECT_EQ(std::string(first.data(), 9), "old bytes") << opened_once;
    EXPECT_EQ(std::string(second.data(), 9), "old bytes") << opened_once;
    EXPECT_EQ(testing::ReadWholeFile(path), "");
  }
}

// Where no memory is left for a copy, the bytes are given up for zeros
// rather than left to the writer, who would be held until the system took
// the lease back by force and then cut them short under the readers (a
// read would end the program). The writer goes on at once, reading stays
// safe, and lost() tells.
TEST_F(MappedFileTest, WithoutMemoryForACopyTheBytesAreGivenUpSafely) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer needs memory of its own under the lowered limit";
#endif
  testing::TempDir dir;
  const std::string path = dir.File("f");
  constexpr size_t kSize = size_t{8} << 20;
  testing::WriteWholeFile(path, std::string(kSize, 'x'));
  // The limit is lowered in a process of its own.
  InChildProcess([&] {
    MappedFile mapped;
    {
      OpenFile file(path, O_RDONLY);
      if (!mapped.Map(file.fd(), kSize) || mapped.lost()) return false;
    }
    return testing::WithNoMoreMemory([&] {
      return testing::RunInChild([&] { return ::truncate(path.c_str(), 0) == 0; }) && mapped.lost() &&
             mapped.data()[0] == '\0' && mapped.data()[kSize - 1] == '\0';
    });
  });
  EXPECT_EQ(testing::ReadWholeFile(path), "");
}

}  // namespace
}  // namespace zestawnica
