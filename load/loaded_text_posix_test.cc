#include <sys/stat.h>

#include <gtest/gtest.h>

#include <thread>

#include "load/loaded_text.h"
#include "test_support.h"

namespace zestawnica {
namespace {

// A FIFO has no size: it is read to its end, far past the first guess.
TEST(LoadedTextTest, ReadsAFileOfUnknownSize) {
  testing::TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string bytes;
  for (int i = 0; bytes.size() < 300000; ++i) bytes += std::to_string(i) + "\r\n";
  std::thread writer([&] { testing::WriteWholeFile(fifo, bytes); });
  LoadedText text;
  text.Load(fifo);
  writer.join();
  EXPECT_EQ(text.Bytes(), bytes);
  EXPECT_FALSE(text.modified().has_value()) << "a FIFO has no time of its own";
}

}  // namespace
}  // namespace zestawnica
