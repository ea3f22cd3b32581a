// The helpers that run other programs and set the locale, on POSIX systems.
#include <fcntl.h>
#include <locale.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "test_support.h"

namespace zestawnica::testing {

timespec ModifiedTime(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path);
  return info.st_mtim;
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
