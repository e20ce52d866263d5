#pragma once

#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "tables/table_model.h"

namespace roofspan {

// The bytes the printer gets for the table's report, as the dialogue writes them
// (Shift-JIS, carriage control, CR LF), with the last line end the end of the program
// writes.
std::string reportBytes(const TableModel& model);

// The printed pages of report bytes, each a list of lines in UTF-8 from the top of the
// sheet to its last line with a character, without trailing blanks.
std::vector<std::vector<std::string>> printedPages(const std::string& bytes);

// The report as plain text: its printed pages, each page break an empty line, LF line
// ends, in the character set.
std::string reportText(const TableModel& model, Charset charset);

}  // namespace roofspan
