#include <time.h>

#include <cstdio>

#include "platform/local_date.h"

namespace roofspan {

std::string todaysDate() {
  const time_t now = ::time(nullptr);
  // The broken-down time of this call alone: any number of threads may ask at once.
  tm local{};
  char text[16] = "";
  if (::localtime_r(&now, &local) != nullptr) {
    static_cast<void>(::strftime(text, sizeof text, "%Y-%m-%d", &local));
  }
  return text;
}

std::string utcTimeNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm utc{};
  char text[40] = "";
  if (::gmtime_r(&now.tv_sec, &utc) != nullptr) {
    const std::size_t size = ::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    static_cast<void>(
        std::snprintf(text + size, sizeof text - size, ".%03ldZ", now.tv_nsec / 1000000));
  }
  return text;
}

}  // namespace roofspan
