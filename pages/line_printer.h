#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/page.h"

namespace roofspan {

// A line printer fed the printer unit's bytes: Shift-JIS text with carriage control.
// LF moves to the next line, CR back to the first column, BS one column back, FF to
// a new page; a half-width character takes one column, a full-width one two. Each page
// goes to the sink as soon as the FF after it arrives; one with nothing visible on it
// (the sheet before a report's first new page) is left out. Other control bytes move
// nothing. Memory is one page's worth, whatever the number of pages.
class LinePrinter {
 public:
  explicit LinePrinter(PageSink& sink) : sink_(sink) {}

  // Prints the bytes; a double-byte character may be split between two calls.
  void feed(std::string_view bytes);

  // Prints a first byte still waiting for its second as an unknown character, and
  // hands over the last page.
  void finish();

 private:
  void take(unsigned char byte);
  void strike(std::uint16_t code, int width);
  void endPage();
  char32_t characterOf(std::uint16_t code);

  PageSink& sink_;
  Page page_;
  int line_ = 0;
  int column_ = 0;
  int lead_ = -1;  // a first byte of a double-byte character, waiting for its second
  std::unordered_map<std::uint16_t, char32_t> characters_;  // decoded once per code
};

}  // namespace roofspan
