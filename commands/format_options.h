#pragma once

#include <string>

#include "platform/text_codec.h"
#include "tables/language.h"
#include "tables/shown_columns.h"

namespace roofspan {

// What a table sheet's title block names besides the section, in UTF-8; empty when
// not given (the date is then today's).
struct SheetTitle {
  std::string project;
  std::string engineer;
  std::string date;
  // The date was not given and today's was put in its place, for every sheet of a run
  // to show one date: a PDF is then made when it is written.
  bool dateFilledIn = false;
};

// How the formats write, beyond the table or case they write.
struct FormatOptions {
  bool bom = false;   // a UTF-8 byte-order mark before the CSV
  bool meta = false;  // the CSV begins with the section and the basis
  SheetTitle title;
  // The character set of the text format: the reader's, as the caller found it.
  Charset textCharset = Charset::ShiftJis;
  // The words and headings of the formats beside the report, and the columns they show.
  Language language = Language::Ja;
  ColumnSet columns = ColumnSet::All;
};

}  // namespace roofspan
