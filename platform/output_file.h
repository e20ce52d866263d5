#pragma once

#include <string>
#include <string_view>

namespace roofspan {

// Writes the bytes as the whole content of the named output and says why it could not:
// an empty string on success, else the system's reason. "-" is standard output. A
// regular file (or a name not yet taken) is written under a temporary name in the same
// directory and renamed over the name once complete, so it is there whole or not at
// all, an existing file untouched until then and keeping its permissions; anything
// else there (a device, a pipe) is written directly.
std::string writeWholeOutput(const std::string& name, std::string_view bytes);

}  // namespace roofspan
