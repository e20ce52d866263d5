#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/text_codec.h"
#include "tables/plate_section.h"
#include "tables/table_spec.h"

namespace roofspan {

// What a command writes its output as.
enum class OutputFormat { Text, Csv, Json, Pdf, Svg };

// A command's options, its values read as the dialogue's fields read them.
struct CommandOptions {
  const TableSpec* table = nullptr;  // the table of a table command
  PlateSection section;  // the name in Shift-JIS, blank-filled, as the text field stores it
  TableRun run;          // the design basis and its units; --all-rows
  OutputFormat format = OutputFormat::Text;
  std::string output = "-";  // "-" is standard output
  bool bom = false;          // a UTF-8 byte-order mark before the CSV
  bool meta = false;         // the CSV begins with the section and the basis
  bool help = false;         // --help: the options, and nothing else
  // The case of `check`: the span in m, the load in the basis's units, and the support
  // (an index of the table's supports; none for all of them).
  float span = 0.0f;
  float load = 0.0f;
  std::optional<std::size_t> support;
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

// Reads the arguments of `roofspan check`, by the same reader and from the same set of
// options: the section, the case, the basis and the output.
ParsedOptions parseCheckOptions(std::span<const char* const> arguments, Charset nameCharset);

}  // namespace roofspan
