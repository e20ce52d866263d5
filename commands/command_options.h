#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_codec.h"
#include "tables/plate_section.h"
#include "tables/table_description.h"

namespace roofspan {

// What a command writes its output as: the report as text, CSV, JSON, the table sheet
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
// commands (span, load) and check give one section; the catalogue gives a file of them.
struct CommandOptions {
  const TableSpec* table = nullptr;  // the table of a table command
  PlateSection section;  // the name in Shift-JIS, blank-filled, as the text field stores it
  TableRun run;          // the design basis and its units; --all-rows
  OutputFormat format = OutputFormat::Text;
  std::string output = "-";  // "-" is standard output
  bool bom = false;          // a UTF-8 byte-order mark before the CSV
  bool meta = false;         // the CSV begins with the section and the basis
  bool help = false;         // --help: the options, and nothing else
  SheetTitle title;
  // The case of `check`: the span in m, the load in the basis's units, and the support
  // (an index of the table's supports; none for all of them).
  float span = 0.0f;
  float load = 0.0f;
  std::optional<std::size_t> support;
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

// The format's name, as --format takes it: "csv", "pdf", "printout".
std::string_view formatName(OutputFormat format);

// Reads the arguments after a table command's name. The name and the title's texts are
// given in textCharset: the name is converted from it to Shift-JIS, as a typed line
// would be, the texts to UTF-8.
ParsedOptions parseOptions(const TableSpec& table, std::span<const char* const> arguments,
                           Charset textCharset);

// Reads the arguments of `roofspan check`, by the same reader and from the same set of
// options: the section, the case, the basis and the output.
ParsedOptions parseCheckOptions(std::span<const char* const> arguments, Charset textCharset);

// Reads the arguments after `roofspan catalog`: the file, and the table commands'
// options but the section's, which the file gives.
ParsedOptions parseCatalogOptions(std::span<const char* const> arguments, Charset textCharset);

}  // namespace roofspan
