#pragma once

#include <cstdint>
#include <string_view>

#include "textio/run_time_error.h"

namespace roofspan {

// A converted integer field, or the error that stopped it.
struct IntegerConversion {
  ErrorCode error = ErrorCode::None;
  std::int32_t value = 0;
};

// A converted fixed field, or the error that stopped it.
struct FixedConversion {
  ErrorCode error = ErrorCode::None;
  float value = 0.0f;
};

// Converts the collected text of an integer field: sign, decimal digits, radix forms.
IntegerConversion convertInteger(std::string_view text);

// Converts the collected text of a fixed field with d decimals.
FixedConversion convertFixed(std::string_view text, int decimals);

}  // namespace roofspan
