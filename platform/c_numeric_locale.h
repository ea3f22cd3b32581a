// Numbers as files of fixed formats write them: a decimal point, whatever
// locale the program runs in (a desktop's locale may ask for a comma).
#ifndef ZESTAWNICA_PLATFORM_C_NUMERIC_LOCALE_H_
#define ZESTAWNICA_PLATFORM_C_NUMERIC_LOCALE_H_

#include <memory>

namespace zestawnica {

// While it lives, the C library formats and reads numbers on the calling
// thread as in the "C" locale; the thread's other categories and every
// other thread keep theirs. Throws std::bad_alloc.
class CNumericLocale {
 public:
  CNumericLocale();
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;
  ~CNumericLocale();

 private:
  struct Switch;  // the system's handles, as its calls need them
  std::unique_ptr<Switch> switch_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_C_NUMERIC_LOCALE_H_
