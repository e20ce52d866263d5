#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text_codec.h"

namespace roofspan {

// The columns a UTF-8 text takes on a terminal: two for each full-width character. A
// character of two UTF-8 bytes (σ, δ) is narrow on a UTF-8 terminal and takes two
// columns where it is two bytes of Shift-JIS or EUC-JP (wideTwoByte).
std::size_t columnsOf(std::string_view utf8, bool wideTwoByte = true);

// The rows as lines of columns two blanks apart, each column as wide as its widest
// text, the columns for which right is true aligned right; no blanks end a line, and
// each line ends with LF. The widths are those of the character set the text is
// shown in.
std::string alignedRows(const std::vector<std::vector<std::string>>& rows,
                        const std::vector<bool>& right, Charset charset);

}  // namespace roofspan
