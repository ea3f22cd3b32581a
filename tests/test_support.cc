#include "test_support.h"

#include <fcntl.h>
#include <locale.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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

namespace {

constexpr char kPolishLocale[] = "pl_PL.UTF-8";

// Runs command with the shell; its standard output, and whether it exited
// with 0.
std::pair<std::string, bool> Shell(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", false};
  std::string out;
  char block[4096];
  for (size_t got; (got = ::fread(block, 1, sizeof block, pipe)) > 0;) out.append(block, got);
  return {out, ::pclose(pipe) == 0};
}

}  // namespace

PolishLocale::PolishLocale() : earlier_(::setlocale(LC_ALL, nullptr)) {
  if (const char* path = ::getenv("LOCPATH")) earlier_path_ = path;
  set_ = ::setlocale(LC_ALL, kPolishLocale) != nullptr;
  if (set_) return;
  // localedef may end with warnings of the locale's sources and still make
  // it: whether it did, setlocale tells.
  Shell(std::string("localedef -i pl_PL -f UTF-8 ") + kPolishLocale + " >/dev/null 2>&1");
  set_ = ::setlocale(LC_ALL, kPolishLocale) != nullptr;
  if (set_) return;
  own_.emplace();
  Shell("localedef -i pl_PL -f UTF-8 '" + own_->File(kPolishLocale) + "' >/dev/null 2>&1");
  ::setenv("LOCPATH", own_->path().c_str(), 1);
  set_ = ::setlocale(LC_ALL, kPolishLocale) != nullptr;
}

PolishLocale::~PolishLocale() {
  ::setlocale(LC_ALL, earlier_.c_str());
  if (!own_) return;
  if (earlier_path_) {
    ::setenv("LOCPATH", earlier_path_->c_str(), 1);
  } else {
    ::unsetenv("LOCPATH");
  }
}

std::string PrintfNumber(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

std::string WorkbookNumbersRead(const std::string& path) {
  static constexpr char kProgram[] = R"(
import re, sys, zipfile, openpyxl
path = sys.argv[1]
with zipfile.ZipFile(path) as parts:
    for part in sorted(parts.namelist()):
        xml = parts.read(part).decode()
        for number in re.findall(r'="-?[0-9]+,[0-9]+"|<v>-?[0-9]+,[0-9]+</v>', xml):
            print("comma", part, number)
book = openpyxl.load_workbook(path)
first = book.worksheets[0]
print("width", first.column_dimensions["A"].width)
print("margins", first.page_margins.left, first.page_margins.top)
for label, value in book["Informacje"].iter_rows(values_only=True):
    if hasattr(value, "isoformat"):
        print("time %s: %s" % (label, value.isoformat()))
)";
  return ReadWithPython(kProgram, path);
}

std::string ReadWithPython(const std::string& program, const std::string& path) {
  // The program and the path as arguments, quoted for the shell.
  auto quoted = [](const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  };
  const auto [out, ok] = Shell(std::string(ZESTAWNICA_PYTHON3) + " -c " + quoted(program) + " " + quoted(path) + " 2>&1");
  return ok ? out : "failed: " + out;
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
