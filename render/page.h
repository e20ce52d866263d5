#pragma once

#include <vector>

namespace roofspan {

// The page model: what the line printer makes of the printer's bytes, and what the
// drawing module draws. It stands with the drawing interface, so that the core and the
// module both include it from here.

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

}  // namespace roofspan
