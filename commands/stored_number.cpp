/*
 * Floats reach JSON by way of their shortest decimal text, so 0.1f is stored as 0.1 and not as
 * 0.10000000149011612.
 */
#include "commands/stored_number.h"

#include <charconv>

namespace roofspan {

std::string shortestDecimal(float value) {
  char digits[32];
  std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, end.ptr);
}

nlohmann::ordered_json storedNumber(float value) {
  std::string text = shortestDecimal(value);
  double number = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

}  // namespace roofspan
