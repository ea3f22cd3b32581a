#include "load/loaded_text.h"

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

// A file may be empty, and a NUL, which ends the text, may fall anywhere,
// on the border of two parts read too; a line may span many parts. The
// text is the file as loaded, also while another program holds it open for
// writing and whatever is done to the file afterwards, and a load replaces
// what was loaded before.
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
      const std::string what = std::to_string(bytes.size()) + (open_for_writing ? " open for writing" : "");
      testing::WriteWholeFile(dir.File("f"), bytes);
      std::optional<std::ofstream> writer;
      if (open_for_writing) writer.emplace(dir.File("f"), std::ios::app);
      LoadedText text;
      text.LoadBytes("old\nlines\nhere");
      text.Load(dir.File("f"));
      writer.reset();
      ExpectLoaded(text, bytes, what);
      const timespec modified = testing::ModifiedTime(dir.File("f"));
      ASSERT_TRUE(text.modified().has_value()) << what;
      EXPECT_EQ(text.modified()->tv_sec, modified.tv_sec) << what;
      EXPECT_EQ(text.modified()->tv_nsec, modified.tv_nsec) << what;
      testing::WriteWholeFile(dir.File("f"), "changed");
      ExpectLoaded(text, bytes, what + ", the file changed since");
    }
  }

  LoadedText text;
  for (const std::string& bytes : cases) {
    text.LoadBytes(bytes);
    EXPECT_EQ(text.Bytes(), bytes) << "bytes are kept whole";
    ExpectLoaded(text, bytes, "bytes");
    EXPECT_FALSE(text.modified().has_value()) << "bytes given have no file";
  }
  text.Clear();
  EXPECT_TRUE(text.Bytes().empty());
}

// Another program that rewrites the file while it is read: at every part
// read (the progress bar hears of each), until it has done so writes times.
class RewritingBar : public ProgressBar {
 public:
  RewritingBar(std::string path, int writes) : path_(std::move(path)), writes_left_(writes) {}
  void ShowProgress() override {}
  void HideProgress() override {}
  void SetProgressMinimum(int32_t) override {}
  void SetProgressMaximum(int32_t) override {}
  void SetProgressPosition(int32_t position) override {
    if (position == 0 || writes_left_ == 0) return;
    --writes_left_;
    testing::WriteWholeFile(path_, std::string(kSize, static_cast<char>('b' + writes_left_ % 2)));
  }

  static constexpr size_t kSize = 3 << 20;

 private:
  std::string path_;
  int writes_left_;
};

// The text is one state of the file, never a mix of two: a file changed
// while it is read is read again, and one that never holds still is not
// loaded, the error naming it and the reason.
TEST(LoadedTextTest, AFileChangedWhileReadIsReadAgain) {
  testing::TempDir dir;
  const std::string path = dir.File("f");
  for (const int writes : {1, LoadedText::kReadAttempts - 1}) {
    testing::WriteWholeFile(path, std::string(RewritingBar::kSize, 'a'));
    RewritingBar bar(path, writes);
    Progress progress(&bar);
    LoadedText text;
    text.Load(path, &progress);
    EXPECT_EQ(text.Bytes(), testing::ReadWholeFile(path)) << writes << " writes";
  }

  RewritingBar bar(path, 1000);
  Progress progress(&bar);
  LoadedText text;
  try {
    text.Load(path, &progress);
    ADD_FAILURE() << "loaded a file that never held still";
  } catch (const LoadError& error) {
    EXPECT_EQ(error.file_name(), path);
    EXPECT_STREQ(error.what(), "plik zmieniał się w trakcie czytania; wczytaj go, gdy nic go już nie zapisuje");
  }
  EXPECT_TRUE(text.Bytes().empty());
}

TEST(LoadedTextTest, LoadErrorsNameTheFileAndReason) {
  testing::TempDir dir;
  struct Case {
    std::string name;
    std::string reason;
  };
  const Case cases[] = {
      {dir.File("missing.txt"), "nie ma takiego pliku ani folderu"},
      {dir.path().string(), "to jest folder, nie plik"},
      {"", "nie ma takiego pliku ani folderu"},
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
