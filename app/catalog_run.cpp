#include "app/catalog_run.h"

#include <chrono>
#include <memory>
#include <string>

#include "app/command_messages.h"
#include "engine/catalog_run.h"
#include "engine/option_help.h"
#include "engine/option_table.h"
#include "platform/buffered_device.h"
#include "platform/file_batch.h"
#include "platform/host.h"
#include "platform/input_file.h"
#include "platform/interruption.h"
#include "platform/memory_reuse.h"
#include "platform/message_text.h"
#include "platform/pending_file.h"
#include "platform/standard_handles.h"
#include "platform/user_locale.h"

namespace roofspan {
namespace {

// The progress line on standard error, for someone watching a long run at a terminal:
// shown after a second, at most ten times a second, rewritten in place. Messages come
// on lines of their own; an interruption stops the run between two tables.
class WatchedProgress final : public CatalogProgress {
 public:
  WatchedProgress(CommandMessages& messages, bool watched)
      : messages_(messages), watched_(watched) {}

  bool stopped() override { return pendingInterruption() != 0; }

  void sectionDone(std::size_t done, std::size_t total) override {
    total_ = total;
    if (!watched_) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - shown_ < std::chrono::milliseconds(100)) {
      return;
    }
    shown_ = now;
    show(done, "");
  }

  void allDone() override {
    if (shown_ != Clock::time_point{}) show(total_, "\n");
    onLine_ = false;
  }

  void note(std::string_view line) override {
    if (onLine_) put("\n");
    onLine_ = false;
    messages_.say(line);
  }

 private:
  using Clock = std::chrono::steady_clock;

  void show(std::size_t done, std::string_view end) {
    put("\rcatalog: " + std::to_string(done) + "/" + std::to_string(total_) + " sections" +
        std::string(end));
    onLine_ = end.empty();
  }
  void put(const std::string& text) { messages_.errorOutput().write(text.data(), text.size()); }

  CommandMessages& messages_;
  bool watched_;
  std::size_t total_ = 0;
  Clock::time_point start_ = Clock::now();
  Clock::time_point shown_{};
  bool onLine_ = false;
};

// Every table in one output: a file that appears whole when finished, or standard output.
class SingleOutput final : public CatalogParts {
 public:
  // No output replaces the catalogue's own file, input.
  SingleOutput(const std::string& name, const FileIdentity& input, CommandMessages& messages)
      : name_(name),
        messages_(messages),
        file_(name),
        buffer_(std::make_unique<BufferedOutputDevice>(file_)) {
    file_.keepOff(input);
  }

  bool open() override { return file_.open() || failed(); }
  OutputDevice* part(std::string_view) override { return buffer_.get(); }
  bool good() override { return file_.failure().empty() || failed(); }
  bool finish(bool whole) override {
    buffer_->flush();
    if (!file_.failure().empty()) return failed();
    if (!whole) return true;  // not put in place: the file goes with this
    file_.finish(0);
    return good();
  }

 private:
  bool failed() {
    messages_.say((name_ == "-" ? std::string("standard output") : shownName(name_)) + ": " +
                  file_.failure());
    return false;
  }

  std::string name_;
  CommandMessages& messages_;
  PendingFile file_;
  std::unique_ptr<BufferedOutputDevice> buffer_;
};

// A file per section and table in a directory, all appearing together at the end.
class SplitOutput final : public CatalogParts {
 public:
  // No output replaces the catalogue's own file, input.
  SplitOutput(const std::string& directory, const FileIdentity& input, CommandMessages& messages)
      : messages_(messages), batch_(directory) {
    batch_.keepOff(input);
  }

  bool open() override { return batch_.open() || failed(); }
  OutputDevice* part(std::string_view fileName) override {
    OutputDevice* file = batch_.add(std::string(fileName));
    if (file == nullptr) failed();
    return file;
  }
  bool good() override { return batch_.failure().empty() || failed(); }
  bool finish(bool whole) override { return !whole || batch_.commit() || failed(); }

 private:
  bool failed() {
    messages_.say(batch_.failure());
    return false;
  }

  CommandMessages& messages_;
  FileBatch batch_;
};

std::string inputName(const std::string& file) {
  return file == "-" ? "standard input" : shownName(file);
}

}  // namespace

int runCatalogCommand(const CommandSpec& command, std::span<const char* const> arguments,
                      OutputDevice& errorOutput) {
  ignoreBrokenPipes();
  CommandMessages messages(command.word, errorOutput);
  ParsedOptions parsed = parseOptions(command, arguments, standardInputCharset());
  CommandOptions& options = parsed.options;
  if (options.help) return messages.writeOutput("-", commandHelp(command));
  if (!parsed.error.empty()) return messages.tell({.message = parsed.error});
  if (refusesForTerminal(options, messages)) return 2;
  options.catalog.name = inputName(options.catalogFile);
  options.catalog.split = !options.splitDirectory.empty();
  // Read through once before anything is written: a bad cell anywhere is told and
  // nothing is written, whatever the output, and the progress knows the sections.
  InputFile input(options.catalogFile);
  const CatalogCheck checked = checkCatalog(options, input);
  if (checked.fault) return messages.tell(*checked.fault);
  // An interruption is taken up between two tables; a second one ends the run at once,
  // and the files being written, registered to be cancelled, go with it.
  catchInterruptions();
  keepFreedMemoryForReuse();
  std::unique_ptr<CatalogParts> parts;
  if (options.catalog.split) {
    parts = std::make_unique<SplitOutput>(options.splitDirectory, input.identity(), messages);
  } else {
    parts = std::make_unique<SingleOutput>(options.output, input.identity(), messages);
  }
  WatchedProgress progress(messages, standardErrorIsTerminal());
  const CatalogEnd end = runCatalog(options, checked.summary, input, *parts, progress);
  const int status = end.fault ? messages.tell(*end.fault) : end.status;
  // An interruption ends the run between two tables, or once its files are in place:
  // what is not in place yet goes with the parts, then the run ends by the signal.
  if (const int signal = takeInterruption()) {
    parts.reset();
    endByInterruption(signal);
  }
  return status;
}

}  // namespace roofspan
