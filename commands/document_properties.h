#pragma once

#include <cstdint>
#include <string>

#include "commands/format_options.h"
#include "tables/table_model.h"

namespace roofspan {

// What a document of tables says of itself, in its properties (a PDF's document
// information, a workbook's): its title, who drew it up (--engineer), what for
// (--project), and words to find it by. UTF-8; empty where not given.
struct DocumentProperties {
  std::string title;
  std::string author;
  std::string subject;
  std::string keywords;
  // When it was made, in seconds since 1970 (UTC): the midnight that begins the date of
  // its title block when that is a date of the calendar (2027-01-04), so that the same
  // request makes the same bytes; 0 when it is some other text, for the time of writing.
  std::int64_t created = 0;
};

// A document of one table: the table and the section in its title and keywords.
DocumentProperties tableProperties(const TableModel& model, const SheetTitle& title);

// A catalogue of many sections' tables.
DocumentProperties catalogProperties(const SheetTitle& title);

}  // namespace roofspan
