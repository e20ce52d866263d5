#pragma once

#include <string>

namespace roofspan {

// Today in the local time zone, as a title block's date: 2024-05-01; empty when the
// clock or the zone cannot say.
std::string todaysDate();

}  // namespace roofspan
