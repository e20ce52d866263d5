#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace roofspan {

// Rows a user asks for in place of a table's own sequence (--spans 0.5:6:0.25,
// --loads 500:8000:250): FROM, TO and STEP, each a whole number of the sequence's
// least step, centimetres of span or whole loads in the table's units. A span to the
// centimetre is the span in cm as the table's own rows compute it, a whole number of
// cm exactly, and a load is the whole load in the units, computed as the table's own
// load of that value: a row at a value of the table's own sequence is that row, digit
// for digit.
struct RowRange {
  std::int32_t from = 0;
  std::int32_t last = 0;  // the last value, FROM plus a whole number of steps, not past TO
  std::int32_t step = 1;

  std::size_t count() const { return static_cast<std::size_t>((last - from) / step) + 1; }
  std::int32_t at(std::size_t row) const { return from + step * static_cast<std::int32_t>(row); }
};

// The most rows a user's range may have.
inline constexpr std::size_t kMostRangeRows = 2000;

// A value of a range as a decimal of its decimals: 25 with 2 is "0.25", 500 with 0 "500".
std::string rangeValueText(std::int32_t value, int decimals);

}  // namespace roofspan
