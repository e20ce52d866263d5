#pragma once

#include <string>

namespace roofspan {

// The family of the font the pages are printed in, as fontconfig has it: IPAGothic
// when installed, else the monospace font fontconfig gives for Japanese; empty when
// there is neither.
std::string pageFontFamily();

}  // namespace roofspan
