#pragma once

#include <string>
#include <string_view>

namespace roofspan {

// The code page 932 (Shift-JIS) bytes of a UTF-8 text; unmappable characters become "?".
std::string cp932FromUtf8(std::string_view utf8);

// The UTF-8 text of code page 932 bytes; bytes without a meaning become U+FFFD.
std::string utf8FromCp932(std::string_view cp932);

}  // namespace roofspan
