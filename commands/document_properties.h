#pragma once

#include <string>

#include "commands/format_options.h"
#include "render/drawing_data.h"
#include "tables/table_model.h"

namespace roofspan {

// The properties of a document of tables: the engineer (--engineer) its author, the
// project (--project) its subject; made at the midnight (UTC) that begins the date of
// its title block when that is a date of the calendar (2027-01-04), so that the same
// request makes the same bytes, else at the time it is written.

// A document of one table: the table and the section in its title and keywords.
DocumentProperties tableProperties(const TableModel& model, const SheetTitle& title);

// A catalogue of many sections' tables.
DocumentProperties catalogProperties(const SheetTitle& title);

// A calculation sheet: only when it was made, its sheet giving its title.
DocumentProperties calculationProperties(const SheetTitle& title);

}  // namespace roofspan
