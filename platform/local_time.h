// The wall-clock time of the machine's time zone, for texts that show when
// something happened.
#ifndef ZESTAWNICA_PLATFORM_LOCAL_TIME_H_
#define ZESTAWNICA_PLATFORM_LOCAL_TIME_H_

#include <ctime>

namespace zestawnica {

// time (seconds since 1970, UTC) in the machine's time zone; all fields
// zero where the system cannot tell. Safe on any thread.
tm LocalTimeOf(time_t time);

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_LOCAL_TIME_H_
