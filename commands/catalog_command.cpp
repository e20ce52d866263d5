#include "commands/catalog_command.h"

#include <chrono>
#include <string>

#include "commands/catalog_file.h"
#include "commands/catalog_output.h"
#include "commands/command_help.h"
#include "commands/command_messages.h"
#include "commands/command_options.h"
#include "commands/sheet_pdf.h"
#include "platform/host.h"
#include "platform/input_file.h"
#include "platform/interruption.h"
#include "platform/memory_reuse.h"
#include "platform/message_text.h"
#include "platform/standard_handles.h"
#include "platform/user_locale.h"
#include "tables/table_model.h"

namespace roofspan {
namespace {

// The progress line on standard error, for someone watching a long run at a
// terminal: shown after a second, at most ten times a second, rewritten in place.
class Progress {
 public:
  Progress(std::size_t total, OutputDevice& errorOutput, bool watched)
      : total_(total), errorOutput_(errorOutput), watched_(watched) {}

  void update(std::size_t done) {
    if (!watched_) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - shown_ < std::chrono::milliseconds(100)) {
      return;
    }
    shown_ = now;
    show(done, "");
  }

  // Leaves the line, so that a message comes on a line of its own.
  void interrupt() {
    if (onLine_) put("\n");
    onLine_ = false;
  }

  void finish() {
    if (shown_ != Clock::time_point{}) show(total_, "\n");
    onLine_ = false;
  }

 private:
  using Clock = std::chrono::steady_clock;

  void show(std::size_t done, std::string_view end) {
    put("\rcatalog: " + std::to_string(done) + "/" + std::to_string(total_) + " sections" +
        std::string(end));
    onLine_ = end.empty();
  }
  void put(const std::string& text) { errorOutput_.write(text.data(), text.size()); }

  std::size_t total_;
  OutputDevice& errorOutput_;
  bool watched_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point shown_{};
  bool onLine_ = false;
};

std::string inputName(const std::string& file) {
  return file == "-" ? "standard input" : shownName(file);
}

// Why the second reading of the catalogue differs from the first.
std::string changedInput(const InputFile& input, const CatalogReader& reader) {
  if (!input.failure().empty()) return input.failure();
  const std::string changed = "changed while it was read; nothing written";
  return reader.error().empty() ? changed : reader.error() + " (" + changed + ")";
}

// Computes and writes every table of every section, read from the catalogue again; the
// tables that fault are told and left out. Returns the status.
int writeCatalog(const CommandOptions& options, const CatalogSummary& catalog, InputFile& input,
                 CatalogSink& sink, CommandMessages& messages) {
  Progress progress(catalog.sections, messages.errorOutput(), standardErrorIsTerminal());
  std::size_t tables = 0;
  std::size_t failedTables = 0;
  std::size_t failedSections = 0;
  std::size_t done = 0;
  CatalogReader reader(input, options.tables);
  for (CatalogSection entry; reader.next(entry);) {
    bool failed = false;
    for (const TableSpec* table : entry.tables) {
      if (pendingInterruption() != 0) return 1;  // the files unfinished, for the caller to drop
      ++tables;
      // --all-rows is for the tables that take it, as their commands do.
      TableRun run = options.run;
      run.allRows = run.allRows && !table->allRowsHelp.empty();
      try {
        if (!sink.add(entry, buildTableModel(*table, entry.section, run))) return 1;
      } catch (const RunTimeFault& fault) {
        progress.interrupt();
        messages.say(inputName(options.catalogFile) + ", line " + std::to_string(entry.line) +
                     " (" + entry.name + ", " + std::string(table->command) +
                     "): " + faultText(fault));
        ++failedTables;
        failed = true;
      }
    }
    failedSections += failed ? 1 : 0;
    progress.update(++done);
  }
  // Read once already without a fault: a fault now is of a file changed meanwhile, and
  // nothing is put in place.
  if (!input.failure().empty() || !reader.error().empty() || done != catalog.sections) {
    progress.interrupt();
    messages.say(inputName(options.catalogFile) + ": " + changedInput(input, reader));
    return 2;
  }
  progress.finish();
  if (!sink.finish()) return 1;
  if (failedTables == 0) return 0;
  messages.say(std::to_string(tables - failedTables) + " of " + std::to_string(tables) +
               " tables written; " + std::to_string(failedSections) + " of " +
               std::to_string(catalog.sections) + " sections with a table not written");
  return 1;
}

}  // namespace

int runCatalogCommand(std::span<const char* const> arguments) {
  ignoreBrokenPipes();
  CommandMessages messages("catalog", standardErrorOutput());
  ParsedOptions parsed = parseCatalogOptions(arguments, standardInputCharset());
  if (parsed.options.help) return messages.writeOutput("-", catalogHelp());
  if (!parsed.error.empty()) return messages.refuse(parsed.error);
  if (refusesPdfForTerminal(parsed.options, messages)) return 2;
  CommandOptions& options = parsed.options;
  // One date on every sheet, even of a run that goes past midnight.
  if (options.title.date.empty()) options.title.date = todaysDate();
  // Read through once before anything is written: a bad cell anywhere is told and
  // nothing is written, whatever the output, and the progress knows the sections.
  InputFile input(options.catalogFile);
  const CatalogSummary catalog = summarizeCatalog(input, options.tables);
  if (!input.failure().empty() || !input.restart()) {
    messages.say(inputName(options.catalogFile) + ": " + input.failure());
    return 2;
  }
  if (!catalog.error.empty()) {
    messages.say(inputName(options.catalogFile) + ", " + catalog.error);
    return 2;
  }
  // An interruption is taken up between two tables; a second one ends the run at once,
  // and the files being written, registered to be cancelled, go with it.
  catchInterruptions();
  keepFreedMemoryForReuse();
  std::unique_ptr<CatalogSink> sink = openCatalogSink(options, catalog, input.identity(), messages);
  const int status = sink == nullptr ? 1 : writeCatalog(options, catalog, input, *sink, messages);
  // An interruption ends the run between two tables, or once its files are in place:
  // what is not in place yet goes with the sink, then the run ends by the signal.
  if (const int signal = takeInterruption()) {
    sink.reset();
    endByInterruption(signal);
  }
  return status;
}

}  // namespace roofspan
