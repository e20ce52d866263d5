#pragma once

#include <exception>
#include <string>

namespace roofspan {

// A format that cannot be drawn: the drawing module cannot be loaded, or no font with
// Japanese characters is installed. Raised where it is found; the request it was made
// for ends with it as its fault.
class DrawingFault final : public std::exception {
 public:
  // line says why, without a line end; printerLine says that it is the printer unit's
  // own line, "PRN: ...", which names no command and ends with CR LF.
  DrawingFault(std::string line, bool printerLine)
      : line_(std::move(line)), printerLine_(printerLine) {}
  const std::string& line() const { return line_; }
  bool printerLine() const { return printerLine_; }
  const char* what() const noexcept override { return "cannot be drawn"; }

 private:
  std::string line_;
  bool printerLine_;
};

}  // namespace roofspan
