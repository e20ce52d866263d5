/*
 * Turns a scaled whole number into decimal text by string editing alone.
 */
#include "tables/row_range.h"

namespace roofspan {

std::string rangeValueText(std::int32_t value, int decimals) {
  std::string digits = std::to_string(value);
  if (decimals <= 0) return digits;
  const auto places = static_cast<std::size_t>(decimals);
  // Pads so a digit precedes the point: 5 with 2 becomes "005", then "0.05".
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  digits.insert(digits.size() - places, 1, '.');
  return digits;
}

}  // namespace roofspan
