// The character that the system's paths separate their folders with, and
// paths joined by it.
#ifndef ZESTAWNICA_PLATFORM_PATH_SEPARATOR_H_
#define ZESTAWNICA_PLATFORM_PATH_SEPARATOR_H_

#include <string>
#include <string_view>

namespace zestawnica {

// The separator the system itself writes; Windows takes "/" too.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The path of name in folder, joined as the system joins paths; name alone
// for no folder.
inline std::string PathIn(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  const bool ends_folder = folder.back() == '/' || folder.back() == kPathSeparator;
  return folder + (ends_folder ? "" : std::string(1, kPathSeparator)) + std::string(name);
}

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_PATH_SEPARATOR_H_
