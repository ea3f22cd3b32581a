#include "keys/collation.h"

#include <unicode/ucol.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "text/cp1250.h"

namespace zestawnica {

namespace {

// The collator of the calling thread: keys are compared on more than one
// thread, and a clone of its own needs no guarding.
const UCollator* PolishCollator() {
  static const UCollator* const shared = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened = ucol_open("pl", &status);
    if (U_FAILURE(status)) std::abort();  // ICU's root data always opens
    ucol_setStrength(opened, UCOL_SECONDARY);
    return opened;
  }();
  thread_local const std::unique_ptr<UCollator, void (*)(UCollator*)> own = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* clone = ucol_clone(shared, &status);
    if (U_FAILURE(status)) throw std::bad_alloc();
    return std::unique_ptr<UCollator, void (*)(UCollator*)>(clone, ucol_close);
  }();
  return own.get();
}

}  // namespace

std::string SortKey(std::string_view key) {
  const char16_t* table = Cp1250Table();
  thread_local std::vector<UChar> text;
  text.resize(key.size());
  for (size_t i = 0; i < key.size(); ++i) text[i] = table[static_cast<unsigned char>(key[i])];

  std::string sort_key(2 * key.size() + 16, '\0');
  for (;;) {
    const int32_t length = ucol_getSortKey(
        PolishCollator(), text.data(), static_cast<int32_t>(text.size()),
        reinterpret_cast<uint8_t*>(sort_key.data()), static_cast<int32_t>(sort_key.size()));
    if (static_cast<size_t>(length) <= sort_key.size()) {
      sort_key.resize(length);
      return sort_key;
    }
    sort_key.resize(length);
  }
}

}  // namespace zestawnica
