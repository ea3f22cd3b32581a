// The thread's locale switched with the C runtime's per-thread locales.
#include <locale.h>

#include <new>
#include <string>

#include "platform/c_numeric_locale.h"

namespace zestawnica {

struct CNumericLocale::Switch {
  int previous_mode;             // whether the thread had a locale of its own
  std::string previous_numbers;  // the thread's way of numbers before
};

CNumericLocale::CNumericLocale() : switch_(std::make_unique<Switch>()) {
  // From here setlocale changes this thread's locale only.
  switch_->previous_mode = ::_configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  const char* numbers = ::setlocale(LC_NUMERIC, nullptr);
  switch_->previous_numbers = numbers != nullptr ? numbers : "C";
  if (::setlocale(LC_NUMERIC, "C") == nullptr) throw std::bad_alloc();
}

CNumericLocale::~CNumericLocale() {
  ::setlocale(LC_NUMERIC, switch_->previous_numbers.c_str());
  ::_configthreadlocale(switch_->previous_mode);
}

}  // namespace zestawnica
