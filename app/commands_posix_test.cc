#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/commands.h"
#include "test_support.h"

namespace zestawnica {
namespace {

// A reading whose points file is a FIFO in a folder of its own.
class CommandsPosixTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0); }

  testing::TempDir dir_;
  WorkingData data_;
  testing::RecordingFrontEnd front_end_;
  const std::string fifo_ = dir_.File("Punkty.acs");
};

// The points file is touched only once the parcels file has opened. With
// no parcels file, a points file that is a FIFO is never opened: opening
// it would wait for a writer, and the window would freeze behind the error
// box. A writer that does not wait can open the FIFO only while a reader
// has it open; it watches for one until the reading ends, and lets such a
// reader go on at once, so that a faulty build fails rather than hangs.
TEST_F(CommandsPosixTest, FailedParcelsFileLeavesThePointsFileUnopened) {
  std::atomic<bool> reading = true;
  std::atomic<bool> opened = false;
  std::thread watchdog([&] {
    while (reading) {
      const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        opened = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const std::string missing = dir_.File("no such.edz");
  const bool read = ReadFiles(data_, front_end_, missing, fifo_);
  reading = false;
  watchdog.join();
  EXPECT_FALSE(read);
  ASSERT_EQ(front_end_.messages.size(), 1u);
  EXPECT_EQ(front_end_.messages[0].text, "Błąd przy otwarciu pliku ! \r\n" + missing);
  EXPECT_FALSE(opened) << "the points file was opened";
}

// A points file that is still loading once the parcels file is read (here
// a FIFO whose writer comes late) keeps the front end told that the
// command still works, so that a window paints meanwhile; the reading
// then ends as always.
TEST_F(CommandsPosixTest, WaitingOnThePointsFileKeepsTheFrontEndAlive) {
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    testing::WriteWholeFile(fifo_, testing::ReadWholeFile(testing::Fixture("overview/Punkty.acs")));
  });
  const bool read = ReadFiles(data_, front_end_, testing::Fixture("overview/Dzialki.edz"), fifo_);
  writer.join();
  EXPECT_TRUE(read);
  EXPECT_TRUE(front_end_.messages.empty());
  EXPECT_GE(front_end_.still_working, 3);
}

}  // namespace
}  // namespace zestawnica
