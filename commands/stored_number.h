#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace roofspan {

// The shortest decimal that reads back as the same single-precision value.
std::string shortestDecimal(float value);

// The stored value as the JSON number that the shortest decimal of the float names:
// a reader that takes it as a double and rounds to single precision gets the float.
nlohmann::ordered_json storedNumber(float value);

}  // namespace roofspan
