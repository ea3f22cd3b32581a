// The thread's locale switched with POSIX's per-thread locales.
#include "platform/c_numeric_locale.h"

#include <locale.h>

#include <new>

namespace zestawnica {

struct CNumericLocale::Switch {
  locale_t previous;  // the thread's locale before, maybe the global one
  locale_t numbers;   // previous with the "C" way of numbers
};

CNumericLocale::CNumericLocale() : switch_(std::make_unique<Switch>()) {
  switch_->previous = ::uselocale(static_cast<locale_t>(0));
  // A copy of what the thread uses, so that only the numbers change.
  const locale_t copy = ::duplocale(switch_->previous);
  if (copy == static_cast<locale_t>(0)) throw std::bad_alloc();
  switch_->numbers = ::newlocale(LC_NUMERIC_MASK, "C", copy);
  if (switch_->numbers == static_cast<locale_t>(0)) {
    ::freelocale(copy);
    throw std::bad_alloc();
  }
  ::uselocale(switch_->numbers);
}

CNumericLocale::~CNumericLocale() {
  ::uselocale(switch_->previous);
  ::freelocale(switch_->numbers);
}

}  // namespace zestawnica
