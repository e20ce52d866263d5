#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textio/field_format.h"

// The field formatters as texts, for tests that compare the bytes of one field: each
// makes a string of exactly width bytes (width at most kMaxFieldWidth) and lets the
// formatter fill it.
namespace roofspan {

inline std::string fixedText(float x, std::size_t width, int decimals) {
  std::string text(width, '\0');
  writeFixedField(x, width, decimals, text.data());
  return text;
}

inline std::string integerText(std::int32_t v, std::size_t width) {
  std::string text(width, '\0');
  writeIntegerField(v, width, text.data());
  return text;
}

inline std::string textField(std::string_view value, std::size_t width) {
  std::string text(width, '\0');
  writeTextField(value, width, text.data());
  return text;
}

}  // namespace roofspan
