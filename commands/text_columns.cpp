/*
 * Lays rows of UTF-8 cells out as padded text, measuring a cell by the terminal columns it takes
 * and not by its bytes. alignedRows goes over the rows twice, first to find the widest cell of
 * each column and then to pad, with the same width rule both times so that the measures agree.
 */
#include "commands/text_columns.h"

#include <algorithm>

namespace roofspan {

std::size_t columnsOf(std::string_view utf8, bool wideTwoByte) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The length is read from the lead byte alone, so the text must be valid UTF-8. The bytes E3
    // 81 82 are one character of length 3 and count two columns.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Half-width katakana (U+FF61 to U+FF9F, EF BD A1 to EF BE 9F) take one column.
    const bool halfWidth = (length == 3 && lead == 0xEF && i + 1 < utf8.size() &&
                            (static_cast<unsigned char>(utf8[i + 1]) == 0xBD ||
                             static_cast<unsigned char>(utf8[i + 1]) == 0xBE)) ||
                           (length == 2 && !wideTwoByte);
    columns += length == 1 || halfWidth ? 1 : 2;
    i += length;
  }
  return columns;
}

std::string alignedRows(const std::vector<std::vector<std::string>>& rows,
                        const std::vector<bool>& right, Charset charset) {
  const bool wide = charset != Charset::Utf8;
  std::vector<std::size_t> widths;
  for (const std::vector<std::string>& row : rows) {
    // Rows may differ in length; the widths grow to the longest row.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], columnsOf(row[i], wide));
    }
  }
  std::string text;
  for (const std::vector<std::string>& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line += "  ";
      const std::size_t used = columnsOf(row[i], wide);
      const std::string blanks(widths[i] > used ? widths[i] - used : 0, ' ');
      const bool alignRight = i < right.size() && right[i];
      line += alignRight ? blanks + row[i] : row[i] + blanks;
    }
    while (line.ends_with(' ')) line.pop_back();
    text += line + "\n";
  }
  return text;
}

}  // namespace roofspan
