#include "commands/table_command.h"

#include <optional>
#include <string>

#include "commands/command_messages.h"
#include "commands/command_options.h"
#include "commands/report_pdf.h"
#include "commands/report_text.h"
#include "commands/sheet_pdf.h"
#include "commands/table_chart.h"
#include "commands/table_formats.h"
#include "platform/host.h"
#include "platform/standard_handles.h"
#include "platform/user_locale.h"
#include "tables/table_model.h"
#include "textio/run_time_error.h"

namespace roofspan {
namespace {

// The whole output in the chosen format, made before anything is written.
std::optional<std::string> formatted(const CommandOptions& options, const TableModel& model,
                                     bool utf8, CommandMessages& messages) {
  switch (options.format) {
    case OutputFormat::Csv:
      return tableCsv(model, options.bom);
    case OutputFormat::Json:
      return tableJson(model);
    case OutputFormat::Svg:
      return tableChartSvg(model, messages.errorOutput());
    case OutputFormat::Pdf:
      return tableSheetPdf(model, options.title, messages);
    case OutputFormat::Printout:
      return reportPdf(model, messages.errorOutput());
    case OutputFormat::Text:
      break;
  }
  return reportText(model, utf8);
}

}  // namespace

int runTableCommand(const TableSpec& table, std::span<const char* const> arguments) {
  ignoreBrokenPipes();
  CommandMessages messages(table.command, standardErrorOutput());
  bool utf8 = userLocaleIsUtf8();
  ParsedOptions parsed = parseOptions(table, arguments, utf8);
  if (parsed.options.help) return messages.writeOutput("-", optionsHelp(table));
  if (!parsed.error.empty()) return messages.refuse(parsed.error);
  const CommandOptions& options = parsed.options;
  std::optional<TableModel> model;
  try {
    model = buildTableModel(table, options.section);
  } catch (const RunTimeFault& fault) {
    return messages.report(fault);
  }
  std::optional<std::string> output = formatted(options, *model, utf8, messages);
  if (!output) return 1;  // the renderer has said why
  return messages.writeOutput(options.output, *output);
}

}  // namespace roofspan
