#pragma once

#include <string>

namespace roofspan {

// The whole content of an input, or why it could not be read.
struct InputContents {
  std::string bytes;
  std::string failure;  // the system's reason; empty when the input was read
};

// Reads the named file to its end; "-" is standard input.
InputContents readWholeInput(const std::string& name);

}  // namespace roofspan
