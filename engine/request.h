#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/format_options.h"
#include "commands/option_values.h"
#include "engine/command_table.h"
#include "engine/format_table.h"
#include "roof/roof_check.h"
#include "tables/case_check.h"
#include "tables/plate_section.h"
#include "tables/table_description.h"
#include "textio/error_code.h"

namespace roofspan {

// A catalogue to write (its CSV text is read from the input runCatalog is given): what
// messages call it, the tables of a section that names none, and whether each section's
// table is a part of its own.
struct CatalogRequest {
  std::string name;  // "profiles.csv", "standard input"
  std::vector<const TableSpec*> tables;
  bool split = false;
};

// What to make: the command's kind and table, the section or the catalogue, the basis,
// the case of a check, the format and its options. A value: the engine keeps nothing of
// it between two requests.
struct Request {
  CommandKind kind = CommandKind::Table;
  const TableSpec* table = nullptr;  // the table of a table command
  PlateSection section;  // the name in Shift-JIS, blank-filled, as the text field stores it
  // A table command's name as given, of up to 40 characters, which the formats beside
  // the report show whole; none given, the section's.
  GivenName name;
  TableRun run;  // the design basis and its units; --all-rows
  const FormatSpec* format = nullptr;
  FormatOptions formatOptions;
  CaseQuery query;  // the case of a check; its span and support are a roof's too
  RoofQuery roof;   // the loads, material and limits of a roof
  bool thicknessGiven = false;  // a check or a roof shows t only when it was given
  CatalogRequest catalog;
};

// What a request made: its bytes, their media type, the name a file of them is given,
// and the status it ends with (a check that does not hold is 3).
struct Output {
  std::string bytes;
  std::string mediaType;
  std::string fileName;
  int status = 0;
  // One line for standard error beside the bytes: what the output left out ("--name:
  // ..."); empty for none.
  std::string notice;
};

// Why a request made nothing.
enum class FaultKind {
  Refused,  // a bad option or value (2): the command's hint follows its message
  Input,    // a catalogue that cannot be read or a bad cell of it (2)
  RunTime,  // a run-time error of a row: its report and its status (1, 129, 131, 132)
  Drawing,  // the drawing module cannot be loaded, or no font for Japanese (1)
};

struct Fault {
  FaultKind kind = FaultKind::Refused;
  // One line without the command's name or a line end: "--ix: '0' is not above zero",
  // the words of a run-time error's report.
  std::string message;
  int status = 2;  // the exit status that goes with it
  // A run-time error's code and unit, for its report.
  ErrorCode code = ErrorCode::None;
  std::string_view unit = {};
  // The message is the printer unit's own line ("PRN: ..."), not the command's.
  bool printerLine = false;
};

// The output, or the fault.
struct Result {
  std::optional<Output> output;
  std::optional<Fault> fault;
};

}  // namespace roofspan
