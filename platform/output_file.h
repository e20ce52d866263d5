#pragma once

#include <string>
#include <string_view>

namespace roofspan {

// Writes the bytes as the whole content of the named output through a PendingFile and
// says why it could not: an empty string on success, else the system's reason. An
// interruption ends every wait for the output (a FIFO's reader, a full pipe); once one
// is pending the file is not put in place, and the reason is EINTR's.
std::string writeWholeOutput(const std::string& name, std::string_view bytes);

}  // namespace roofspan
