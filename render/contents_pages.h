#pragma once

#include "render/drawing_data.h"

namespace roofspan {

struct SheetDocumentParts;  // render/sheet_parts.h

// Draws one of a document's contents pages where its sheets are drawn: under the title
// and the heads a line for each entry (section, detail, table, page), the whole line a
// link to the entry's page, as many as contentsEntriesPerPage() says; the foot numbers
// the page as the sheets' do, and the outline leads to the first. Part of the drawing
// module.
void drawContents(SheetDocumentParts& parts, const ContentsPage& contents);

}  // namespace roofspan
