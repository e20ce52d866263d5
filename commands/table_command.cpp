#include "commands/table_command.h"

#include <optional>
#include <string>

#include "commands/check_formats.h"
#include "commands/command_help.h"
#include "commands/command_messages.h"
#include "commands/command_options.h"
#include "commands/report_pdf.h"
#include "commands/report_text.h"
#include "commands/sheet_pdf.h"
#include "commands/table_chart.h"
#include "commands/table_formats.h"
#include "platform/host.h"
#include "platform/interruption.h"
#include "platform/standard_handles.h"
#include "platform/user_locale.h"
#include "tables/case_check.h"
#include "tables/table_model.h"
#include "textio/run_time_error.h"

namespace roofspan {
namespace {

// A command's output: its bytes, or none when it could not be made (said already), and
// the status it ends with once written.
struct CommandOutput {
  std::optional<std::string> bytes;
  int status = 0;
};

// The one boundary of the commands: the options read, the output made (where a run-time
// error of a row becomes its report and the status), then written whole.
template <typename Help, typename Make>
int runCommand(CommandMessages& messages, const ParsedOptions& parsed, Help help, Make make) {
  if (parsed.options.help) return messages.writeOutput("-", help());
  if (!parsed.error.empty()) return messages.refuse(parsed.error);
  // A PDF's bytes are no text for a terminal to show, and could set it going.
  if (refusesPdfForTerminal(parsed.options, messages)) return 2;
  CommandOutput output;
  try {
    output = make(parsed.options);
  } catch (const RunTimeFault& fault) {
    return messages.report(fault);
  }
  if (!output.bytes) {
    if (const int signal = takeInterruption()) endByInterruption(signal);
    return 1;  // the renderer has said why
  }
  const int written = messages.writeOutput(parsed.options.output, *output.bytes);
  return written != 0 ? written : output.status;
}

// A file named by -o is no terminal, whatever standard output is.
Charset textCharset(const CommandOptions& options) {
  return options.output == "-" ? standardOutputCharset() : userCharset(false);
}

// The table in the chosen format.
std::optional<std::string> tableOutput(const CommandOptions& options, const TableModel& model,
                                       CommandMessages& messages) {
  switch (options.format) {
    case OutputFormat::Csv:
      return tableCsv(model, options.bom, options.meta);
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
  return reportText(model, textCharset(options));
}

// The status of a written check: 3 when a criterion does not hold.
constexpr int kNotHeld = 3;

}  // namespace

int runTableCommand(const TableSpec& table, std::span<const char* const> arguments) {
  ignoreBrokenPipes();
  catchInterruptions();
  CommandMessages messages(table.command, standardErrorOutput());
  // The name was typed where standard input is, as the text is read where standard
  // output is: a locale that names no character set means UTF-8 at a terminal only.
  return runCommand(
      messages, parseOptions(table, arguments, standardInputCharset()),
      [&] { return optionsHelp(table); },
      [&](const CommandOptions& options) {
        const TableModel model = buildTableModel(table, options.section, options.run);
        return CommandOutput{tableOutput(options, model, messages)};
      });
}

int runCheckCommand(std::span<const char* const> arguments) {
  ignoreBrokenPipes();
  catchInterruptions();
  CommandMessages messages("check", standardErrorOutput());
  return runCommand(
      messages, parseCheckOptions(arguments, standardInputCharset()), &checkHelp,
      [&](const CommandOptions& options) {
        const DesignBasis& basis = options.run.basis;
        const CaseCheck check =
            checkCase(options.section, basis, options.span, options.load, options.support);
        return CommandOutput{checkOutput(options, check, textCharset(options)),
                             check.ok ? 0 : kNotHeld};
      });
}

}  // namespace roofspan
