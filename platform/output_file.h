#pragma once

#include <string>
#include <string_view>

namespace roofspan {

// Writes the bytes as the whole content of the named output through a PendingFile and
// says why it could not: an empty string on success, else the system's reason.
// Interruptions are held meanwhile, so that one arriving takes effect once the file is
// in place or removed.
std::string writeWholeOutput(const std::string& name, std::string_view bytes);

}  // namespace roofspan
