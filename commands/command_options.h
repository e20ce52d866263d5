#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/plate_section.h"
#include "tables/table_spec.h"

namespace roofspan {

// What a command writes its tables as: the report as text, CSV, JSON, the table sheet
// (pdf), the report's printed pages (printout), or a chart (svg).
enum class OutputFormat { Text, Csv, Json, Pdf, Printout, Svg };

// What a table sheet's title block names besides the section, in UTF-8; empty when
// not given (the date is then today's).
struct SheetTitle {
  std::string project;
  std::string engineer;
  std::string date;
};

// A command's options, its values read as the dialogue's fields read them. The table
// commands (span, load) give one section; the catalogue gives a file of them.
struct CommandOptions {
  const TableSpec* table = nullptr;  // a table command's table
  PlateSection section;  // the name in Shift-JIS, blank-filled, as the text field stores it
  OutputFormat format = OutputFormat::Text;
  std::string output = "-";  // "-" is standard output
  bool bom = false;          // a UTF-8 byte-order mark before the CSV
  bool help = false;         // --help: the options, and nothing else
  SheetTitle title;
  // The catalogue's own.
  std::string catalogFile;               // "-" is standard input
  std::vector<const TableSpec*> tables;  // --tables: a section's tables unless it names its own
  std::string splitDirectory;            // --split: a file per section and table there
};

// The options, or the one line that says what is wrong with them.
struct ParsedOptions {
  CommandOptions options;
  std::string error;  // empty when the options are good
};

// Reads the arguments after a table command's name. textIsUtf8 says the user's locale
// types UTF-8, which the name and the title's texts are then converted from, as a
// typed line would be.
ParsedOptions parseOptions(const TableSpec& table, std::span<const char* const> arguments,
                           bool textIsUtf8);

// Reads the arguments after `roofspan catalog`.
ParsedOptions parseCatalogOptions(std::span<const char* const> arguments, bool textIsUtf8);

// The text of the table's `roofspan <command> --help`.
std::string optionsHelp(const TableSpec& table);

// The text of `roofspan catalog --help`.
std::string catalogHelp();

// The value read as the dialogue's fixed 10.0 field reads a typed line, taken whole;
// why it is refused ("is not a number"), or nothing when it is stored. The one reading
// of t, Ix and Zx for every input that gives them.
std::optional<std::string> readSectionReal(std::string_view value, float& stored);

// The name as the text field stores it: Shift-JIS (converted from UTF-8 when isUtf8),
// blank-filled to 20 bytes; why it is refused, or nothing when it is stored.
std::optional<std::string> readSectionName(std::string_view value, bool isUtf8,
                                           char (&name)[kPlateNameSize]);

}  // namespace roofspan
