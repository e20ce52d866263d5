#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace roofspan {

// One character struck on a page: its place on the grid and what it shows.
struct Strike {
  int line = 0;            // 0 is the first line of the page
  int column = 0;          // 0 is the first column
  int width = 1;           // 1 for a half-width character, 2 for a full-width one
  char32_t character = 0;  // never a blank: blanks strike nothing
};

// A printed page: the characters struck on it, in the order they were printed. A
// character printed over another (after CR or BS) is one more strike at that place.
struct Page {
  std::vector<Strike> strikes;
};

// Where finished pages go.
class PageSink {
 public:
  virtual ~PageSink() = default;
  // Takes a page that has at least one visible character; it is reused after this.
  virtual void printPage(const Page& page) = 0;
};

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
