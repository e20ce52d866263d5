#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/text_codec.h"
#include "tables/plate_section.h"
#include "tables/table_spec.h"

namespace roofspan {

// What a command writes its table as.
enum class OutputFormat { Text, Csv, Json, Pdf, Svg };

// A table command's options, its values read as the dialogue's fields read them.
struct CommandOptions {
  const TableSpec* table = nullptr;
  PlateSection section;  // the name in Shift-JIS, blank-filled, as the text field stores it
  OutputFormat format = OutputFormat::Text;
  std::string output = "-";  // "-" is standard output
  bool bom = false;          // a UTF-8 byte-order mark before the CSV
  bool help = false;         // --help: the options, and nothing else
};

// The options, or the one line that says what is wrong with them.
struct ParsedOptions {
  CommandOptions options;
  std::string error;  // empty when the options are good
};

// Reads the arguments after the command's name. The name is given in nameCharset and
// converted from it to Shift-JIS, as a typed line would be.
ParsedOptions parseOptions(const TableSpec& table, std::span<const char* const> arguments,
                           Charset nameCharset);

// The text of the table's `roofspan <command> --help`.
std::string optionsHelp(const TableSpec& table);

}  // namespace roofspan
