#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "tests/child_process.h"

namespace roofspan::testing {

// Runs the built program with the typed lines as its standard input from a file and
// descriptor 4 on a capture file.
ChildResult runProgram(const std::string& input);

// Runs the built program as the options say; argv is filled in when empty.
ChildResult runProgram(ChildOptions options);

// Typed lines, each ended by CR LF.
inline std::string typed(std::initializer_list<std::string> lines) {
  std::string input;
  for (const std::string& line : lines) input += line + "\r\n";
  return input;
}

// How often part occurs in bytes, overlapping occurrences included.
inline std::size_t countOf(const std::string& bytes, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace roofspan::testing
