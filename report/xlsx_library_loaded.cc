// The table of a program that loads libxlsxwriter when it first writes a
// workbook.
#include <dlfcn.h>

#include <string>

#include "report/xlsx_library.h"
#include "text/error.h"

namespace zestawnica {

namespace {

// The library by the name of the interface the build's headers describe,
// looked up where the system keeps its libraries.
constexpr char kLibraryName[] = "libxlsxwriter.so." LXW_SOVERSION;

XlsxLibrary Load() {
  void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // The loader's own words name what is missing: the library or one it
    // needs.
    throw InOutError::Refused(std::string("nie mogę wczytać biblioteki arkuszy ") + kLibraryName +
                              " (w Debianie: pakiet libxlsxwriter" LXW_SOVERSION "): " + ::dlerror());
  }
  // Never closed: the functions serve every later workbook of the run.
  XlsxLibrary loaded;
  auto find = [&](const char* name) {
    void* function = ::dlsym(library, name);
    if (function == nullptr) {
      throw InOutError::Refused(std::string("biblioteka arkuszy ") + kLibraryName + " nie ma funkcji " + name);
    }
    return function;
  };
#define ZESTAWNICA_XLSX_FIND(name) loaded.name = reinterpret_cast<decltype(loaded.name)>(find(#name));
  ZESTAWNICA_XLSX_FUNCTIONS(ZESTAWNICA_XLSX_FIND)
#undef ZESTAWNICA_XLSX_FIND
  return loaded;
}

}  // namespace

const XlsxLibrary& ProgramXlsx() {
  static const XlsxLibrary loaded = Load();
  return loaded;
}

}  // namespace zestawnica
