#include "platform/local_time.h"

namespace zestawnica {

tm LocalTimeOf(time_t time) {
  tm local{};
  // The C runtime's own per-thread form; it leaves local zeroed on failure.
  if (::localtime_s(&local, &time) != 0) local = tm{};
  return local;
}

}  // namespace zestawnica
