#pragma once

#include <string>

#include "tests/temp_dir.h"

namespace roofspan::testing {

// Stand-ins for the spooler's programs in bin: lp, which runs lpBody, and an lpstat
// that names a default destination, so that a program printing along a path that
// starts with bin asks no real spooler. Returns lp's path.
std::string fakeSpooler(const TempDir& bin, const std::string& lpBody);

// The line that tells a missing printer at the choice to print, for the reason given.
std::string noPrinterLine(const std::string& reason);

}  // namespace roofspan::testing
