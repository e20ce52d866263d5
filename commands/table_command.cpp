#include "commands/table_command.h"

#include <optional>
#include <string>

#include "commands/command_options.h"
#include "commands/report_pdf.h"
#include "commands/report_text.h"
#include "commands/table_chart.h"
#include "commands/table_formats.h"
#include "platform/host.h"
#include "platform/interruption.h"
#include "platform/output_file.h"
#include "platform/user_locale.h"
#include "tables/table_model.h"
#include "textio/run_time_error.h"

namespace roofspan {
namespace {

// Where a command's messages go.
class CommandMessages {
 public:
  CommandMessages(const TableSpec& table, OutputDevice& errorOutput)
      : name_("roofspan " + std::string(table.command)), errorOutput_(errorOutput) {}

  void line(std::string_view text) {
    std::string bytes = std::string(text) + "\n";
    errorOutput_.write(bytes.data(), bytes.size());
  }

  int refuse(std::string_view error) {
    line(name_ + ": " + std::string(error));
    line("Try '" + name_ + " --help' for the options.");
    return 2;
  }

  // The run-time error report, as the dialogue writes it, and its status.
  int report(const RunTimeFault& fault) {
    char report[kReportSize];
    const std::size_t size = formatReport(fault.code(), fault.unitName(), report);
    errorOutput_.write(report, size);
    return exitStatusOf(fault.code());
  }

  OutputDevice& errorOutput() { return errorOutput_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  OutputDevice& errorOutput_;
};

// The whole output in the chosen format, made before anything is written.
std::optional<std::string> formatted(const CommandOptions& options, const TableModel& model,
                                     OutputDevice& errorOutput) {
  switch (options.format) {
    case OutputFormat::Csv:
      return tableCsv(model, options.bom);
    case OutputFormat::Json:
      return tableJson(model);
    case OutputFormat::Svg:
      return tableChartSvg(model, errorOutput);
    case OutputFormat::Pdf:
      return reportPdf(model, errorOutput);
    case OutputFormat::Text:
      break;
  }
  // A file named by -o is no terminal, whatever standard output is.
  return reportText(model, options.output == "-" ? standardOutputCharset() : userCharset(false));
}

// Writes the bytes as the whole of the output named; 0, or 1 after saying why not. An
// interruption, which ends any wait for the output, ends the command by its signal
// without a file.
int writeOutput(CommandMessages& messages, const std::string& name, std::string_view bytes) {
  std::string failure = writeWholeOutput(name, bytes);
  if (const int signal = takeInterruption()) endByInterruption(signal);
  if (failure.empty()) return 0;
  std::string shown = name == "-" ? "standard output" : name;
  messages.line(messages.name() + ": " + shown + ": " + failure);
  return 1;
}

}  // namespace

int runTableCommand(const TableSpec& table, std::span<const char* const> arguments) {
  ignoreBrokenPipes();
  catchInterruptions();
  CommandMessages messages(table, standardErrorOutput());
  // The name was typed where standard input is, as the text is read where standard
  // output is: a locale that names no character set means UTF-8 at a terminal only.
  ParsedOptions parsed = parseOptions(table, arguments, standardInputCharset());
  if (parsed.options.help) return writeOutput(messages, "-", optionsHelp(table));
  if (!parsed.error.empty()) return messages.refuse(parsed.error);
  const CommandOptions& options = parsed.options;
  // A PDF's bytes are no text for a terminal to show, and could set it going.
  if (options.format == OutputFormat::Pdf && options.output == "-" &&
      standardHandles().outputIsTerminal) {
    messages.line(messages.name() + ": refusing to write a PDF to a terminal; use -o FILE");
    return 2;
  }
  std::optional<TableModel> model;
  try {
    model = buildTableModel(table, options.section);
  } catch (const RunTimeFault& fault) {
    return messages.report(fault);
  }
  std::optional<std::string> output = formatted(options, *model, messages.errorOutput());
  if (!output) {
    if (const int signal = takeInterruption()) endByInterruption(signal);
    return 1;  // the renderer has said why
  }
  return writeOutput(messages, options.output, *output);
}

}  // namespace roofspan
