#pragma once

#include <string>

namespace roofspan {

// Today in the local time zone, as a title block's date: 2024-05-01; empty when the
// clock or the zone cannot say.
std::string todaysDate();

// Now in UTC to the millisecond, as a log line begins: 2024-05-01T09:30:00.250Z.
std::string utcTimeNow();

}  // namespace roofspan
