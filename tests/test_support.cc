#include "test_support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "load/line_walker.h"

namespace zestawnica::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zestawnica-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string Fixture(const std::string& relative) {
  return std::string(ZESTAWNICA_FIXTURES) + "/" + relative;
}

int64_t CountLines(const LoadedText& text) {
  LineWalker walker(text);
  while (!walker.AtEnd()) walker.Read();
  return walker.position();
}

void AddTickedEntry(Catalogue& catalogue, TallyResult& result, const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& codes,
                    std::vector<int64_t> counts, bool with_dictionary) {
  const int32_t position = catalogue.Append(name);
  AttributeEntry& entry = catalogue.entry(position);
  entry.enabled = entry.ticked = true;
  AttributeCounts& attribute = result.attributes.emplace_back();
  attribute.attribute = position;
  if (!with_dictionary) return;
  entry.dictionary = std::make_unique<CodeDictionary>();
  for (const auto& [key, description] : codes) entry.dictionary->Add(key, description);
  attribute.counts = std::move(counts);
}

namespace {

// Runs f in a child process and waits for it; true when f returned true.
// The child is ended after 10 s, so that a child held for good fails
// rather than hangs.
bool RunInChild(const std::function<bool()>& f) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);
    ::_exit(f() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool RewriteInputsElsewhere(const std::string& points, const std::string& parcels) {
  return RunInChild([&] {
    const auto started = std::chrono::steady_clock::now();
    const int fd = ::open(points.c_str(), O_WRONLY | O_TRUNC);
    const bool written = fd >= 0 && ::write(fd, "garbage\r\n", 9) == 9 && ::close(fd) == 0 &&
                         ::truncate(parcels.c_str(), 0) == 0;
    return written && std::chrono::steady_clock::now() - started < std::chrono::seconds(1);
  });
}


}  // namespace zestawnica::testing
