// The character that the system's paths separate their folders with.
#ifndef ZESTAWNICA_PLATFORM_PATH_SEPARATOR_H_
#define ZESTAWNICA_PLATFORM_PATH_SEPARATOR_H_

namespace zestawnica {

// The separator the system itself writes; Windows takes "/" too.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_PATH_SEPARATOR_H_
