#include "load/loaded_text.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <thread>

#include "text/error.h"
#include "test_support.h"

namespace zestawnica {
namespace {

// The text of bytes: the bytes before the first NUL.
std::string_view TextOf(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

// Checks that text holds expected, up to the NUL that ends it, and that the
// bytes behind it may be read (AddressSanitizer tells when they may not).
void ExpectLoaded(const LoadedText& text, std::string_view expected, const std::string& what) {
  EXPECT_EQ(TextOf(text.Bytes()), TextOf(expected)) << what;
  const char* behind = text.Bytes().data() + text.Bytes().size();
  unsigned sum = 0;
  for (size_t i = 0; i < LoadedText::kReadableFromLine; ++i) sum += static_cast<unsigned char>(behind[i]);
  EXPECT_EQ(sum, 0u) << what << ": the bytes behind the text are zeros";
}

// A file is mapped, or read where another program holds it open for
// writing; it may be empty, and a NUL, which ends the text, may fall
// anywhere, on the border of two parts read too; a line may span many
// parts. Either way the text is the file as loaded, whatever is done to
// the file afterwards, and a load replaces what was loaded before.
TEST(LoadedTextTest, LoadsTheFileAsItWas) {
  const size_t part = 1 << 20;
  const std::string filler(part - 1, 'a');
  const std::string cases[] = {
      "",
      "one\r\ntwo\xB3\r\n",
      filler + "b" + std::string(1, '\0') + "c",
      filler + "\r" + std::string(1, '\0'),
      std::string(3 * part + 5, 'x') + "\n" + std::string(17, 'y'),
      std::string(2 * part + 7, 'z') + std::string(1, '\0') + "behind",
  };
  testing::TempDir dir;
  for (const bool open_for_writing : {false, true}) {
    for (const std::string& bytes : cases) {
      const std::string what = std::to_string(bytes.size()) + (open_for_writing ? " read" : " mapped");
      testing::WriteWholeFile(dir.File("f"), bytes);
      std::optional<std::ofstream> writer;
      if (open_for_writing) writer.emplace(dir.File("f"), std::ios::app);
      LoadedText text;
      text.LoadBytes("old\nlines\nhere");
      text.Load(dir.File("f"));
      writer.reset();
      ExpectLoaded(text, bytes, what);
      testing::WriteWholeFile(dir.File("f"), "changed");
      ExpectLoaded(text, bytes, what + ", the file changed since");
    }
  }

  LoadedText text;
  for (const std::string& bytes : cases) {
    text.LoadBytes(bytes);
    EXPECT_EQ(text.Bytes(), bytes) << "bytes are kept whole";
    ExpectLoaded(text, bytes, "bytes");
  }
  text.Clear();
  EXPECT_TRUE(text.Bytes().empty());
}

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
  ExpectLoaded(text, bytes, "fifo");
}

TEST(LoadedTextTest, LoadErrorsNameTheFileAndReason) {
  testing::TempDir dir;
  struct Case {
    std::string name;
    std::string reason;
  };
  const Case cases[] = {
      {dir.File("missing.txt"), "File not found"},
      {dir.path().string(), "File access denied"},  // a folder
      {"", "File not found"},
  };
  for (const Case& c : cases) {
    // Opening alone fails, before anything is loaded.
    try {
      OpenedFile file(c.name);
      ADD_FAILURE() << c.name;
    } catch (const LoadError& error) {
      EXPECT_EQ(error.file_name(), c.name);
      EXPECT_EQ(std::string(error.what()), c.reason);
    }
    LoadedText text;
    text.LoadBytes("stale");
    try {
      text.Load(c.name);
      ADD_FAILURE() << c.name;
    } catch (const LoadError& error) {
      EXPECT_EQ(error.file_name(), c.name);
      EXPECT_EQ(std::string(error.what()), c.reason);
    }
    EXPECT_TRUE(text.Bytes().empty()) << "a failed load leaves the text empty";
  }
}

}  // namespace
}  // namespace zestawnica
