#include "commands/table_command.h"

#include <optional>
#include <string>

#include "commands/report_pdf.h"
#include "commands/report_text.h"
#include "commands/table_chart.h"
#include "commands/table_formats.h"
#include "platform/host.h"
#include "platform/output_file.h"
#include "platform/user_locale.h"
#include "textio/program_end.h"
#include "textio/units.h"

namespace roofspan {
namespace {

// The services a command runs on: the standard handles for the error reports of the
// table's rows and the process's exit; the command prints nothing and runs no command.
Host commandHost() {
  ignoreBrokenPipes();
  Host host;
  host.console = standardHandles();
  host.interpreter = &systemInterpreter();
  host.exit = &systemExit();
  return host;
}

void writeError(std::string_view line) { writeErrorOutput(std::string(line) + "\n"); }

int refuse(TableKind table, std::string_view error) {
  std::string name(commandName(table));
  writeError("roofspan " + name + ": " + std::string(error));
  writeError("Try 'roofspan " + name + " --help' for the options.");
  return 2;
}

// The whole output in the chosen format, made before anything is written.
std::optional<std::string> formatted(const CommandOptions& options, bool utf8) {
  switch (options.format) {
    case OutputFormat::Csv:
      return tableCsv(options);
    case OutputFormat::Json:
      return tableJson(options);
    case OutputFormat::Svg:
      return tableChartSvg(options);
    case OutputFormat::Pdf:
      return reportPdf(options);
    case OutputFormat::Text:
      break;
  }
  return reportText(options, utf8);
}

}  // namespace

int runTableCommand(TableKind table, std::span<const char* const> arguments) {
  startUnits(commandHost());
  bool utf8 = userLocaleIsUtf8();
  ParsedOptions parsed = parseOptions(table, arguments, utf8);
  if (parsed.options.help) {
    std::string failure = writeWholeOutput("-", optionsHelp(table));
    return failure.empty() ? 0 : 1;
  }
  if (!parsed.error.empty()) return refuse(table, parsed.error);
  const CommandOptions& options = parsed.options;
  // A PDF's bytes are no text for a terminal to show, and could set it going.
  if (options.format == OutputFormat::Pdf && options.output == "-" &&
      host().console.outputIsTerminal) {
    writeError("roofspan " + std::string(commandName(table)) +
               ": refusing to write a PDF to a terminal; use -o FILE");
    return 2;
  }
  std::optional<std::string> output = formatted(options, utf8);
  if (!output) return 1;  // the renderer has said why
  std::string failure = writeWholeOutput(options.output, *output);
  if (failure.empty()) return 0;
  std::string shown = options.output == "-" ? "standard output" : options.output;
  writeError("roofspan " + std::string(commandName(table)) + ": " + shown + ": " + failure);
  return 1;
}

}  // namespace roofspan
