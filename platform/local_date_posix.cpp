#include <time.h>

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

}  // namespace roofspan
