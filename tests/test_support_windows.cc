// The helpers that set the locale and write files as another program
// would, on Windows.
#include <locale.h>

#include <chrono>
#include <stdexcept>

#include "platform/windows_support.h"
#include "test_support.h"

namespace zestawnica::testing {

timespec ModifiedTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &info)) {
    throw std::runtime_error("cannot read the attributes of " + path);
  }
  // 100 ns ticks since 1601; 1970 came 11644473600 s later.
  const int64_t ticks = (static_cast<int64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                        info.ftLastWriteTime.dwLowDateTime;
  const int64_t since1970 = ticks - INT64_C(116444736000000000);
  return timespec{static_cast<time_t>(since1970 / 10000000), static_cast<long>(since1970 % 10000000 * 100)};
}

PolishLocale::PolishLocale() : earlier_(::setlocale(LC_ALL, nullptr)) {
  set_ = ::setlocale(LC_ALL, "Polish_Poland.1250") != nullptr;
}

PolishLocale::~PolishLocale() { ::setlocale(LC_ALL, earlier_.c_str()); }

std::string ReadWithPython(const std::string&, const std::string&) { return std::string("failed: ") + kNoPython; }

namespace {

// Opens the file at path for writing, cut to nothing, sharing it as
// programs commonly do.
OwnedHandle Truncated(const std::string& path) {
  return OwnedHandle(::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

bool RewriteInputsElsewhere(const std::string& points, const std::string& parcels) {
  const auto started = std::chrono::steady_clock::now();
  DWORD written = 0;
  {
    const OwnedHandle file = Truncated(points);
    if (!file.valid() || !::WriteFile(file.get(), "garbage\r\n", 9, &written, nullptr) || written != 9) return false;
  }
  if (!Truncated(parcels).valid()) return false;
  return std::chrono::steady_clock::now() - started < std::chrono::seconds(1);
}

}  // namespace zestawnica::testing
