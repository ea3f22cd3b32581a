/*
 * Converts with localtime_r, which fills the caller's own tm, not shared static storage.
 */
#include "platform/local_time.h"

namespace zestawnica {

tm LocalTimeOf(time_t time) {
  tm local{};
  ::localtime_r(&time, &local);
  return local;
}

}  // namespace zestawnica
