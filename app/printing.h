#pragma once

#include <string>

#include "platform/host.h"

namespace roofspan {

// Where the printed reports go, as the command line asks.
struct PrintingChoice {
  enum class Target {
    Standard,  // descriptor 4 when open at the start, else lp with a PDF document
    File,      // a PDF file, no spooler
    Raw,       // lp -o raw with the printer's own bytes
  };
  Target target = Target::Standard;
  std::string file;  // the PDF file's name, for Target::File
};

// Gives the host its printer and the exit that completes the printer's job. A host
// whose printer is already descriptor 4 keeps it, unless an option chose another.
void choosePrinter(Host& host, const PrintingChoice& choice);

}  // namespace roofspan
