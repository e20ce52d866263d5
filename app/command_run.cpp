#include "app/command_run.h"

#include "app/catalog_run.h"
#include "app/command_messages.h"
#include "engine/engine.h"
#include "engine/option_help.h"
#include "engine/option_table.h"
#include "platform/host.h"
#include "platform/interruption.h"
#include "platform/user_locale.h"

namespace roofspan {
namespace {

// A table or a check: the options read, the output made by the engine, then written
// whole.
int runSectionCommand(const CommandSpec& command, std::span<const char* const> arguments,
                      OutputDevice& errorOutput) {
  ignoreBrokenPipes();
  catchInterruptions();
  CommandMessages messages(command.word, errorOutput);
  // The name was typed where standard input is, as the text is read where standard
  // output is: a locale that names no character set means UTF-8 at a terminal only.
  ParsedOptions parsed = parseOptions(command, arguments, standardInputCharset());
  CommandOptions& options = parsed.options;
  if (options.help) return messages.writeOutput("-", commandHelp(command));
  if (!parsed.error.empty()) return messages.tell({.message = parsed.error});
  if (refusesForTerminal(options, messages)) return 2;
  // A file named by -o is no terminal, whatever standard output is.
  options.formatOptions.textCharset =
      options.output == "-" ? standardOutputCharset() : userCharset(false);
  const Result result = makeOutput(options);
  if (result.fault) {
    const int status = messages.tell(*result.fault);
    if (const int signal = takeInterruption()) endByInterruption(signal);
    return status;
  }
  if (!result.output->notice.empty()) messages.say(result.output->notice);
  const int written = messages.writeOutput(options.output, result.output->bytes);
  return written != 0 ? written : result.output->status;
}

}  // namespace

int runCommand(const CommandSpec& command, std::span<const char* const> arguments,
               OutputDevice& errorOutput) {
  if (command.kind == CommandKind::Catalog) {
    return runCatalogCommand(command, arguments, errorOutput);
  }
  return runSectionCommand(command, arguments, errorOutput);
}

}  // namespace roofspan
