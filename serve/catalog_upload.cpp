/*
 * Turns an uploaded CSV catalogue into one document within a single response. The query and the
 * form's fields become arguments, the CSV text is checked and then run, and the document gathers
 * in memory while a progress object watches the time. The reply is filled in only after the run
 * has ended, so a fault or a timeout can still be answered with an error in place of the document.
 */
#include "serve/catalog_upload.h"

#include <nlohmann/json.hpp>

#include "commands/csv_reader.h"
#include "engine/catalog_run.h"
#include "platform/memory_device.h"
#include "serve/replies.h"
#include "serve/request_options.h"

namespace roofspan {
namespace {

constexpr int kBadRequest = 400;
constexpr int kUnavailable = 503;

// The one document, kept in memory.
class DocumentInMemory final : public CatalogParts {
 public:
  bool open() override { return true; }
  // Each call returns the same device and keeps only the latest name, so this fits a run that
  // writes one part.
  OutputDevice* part(std::string_view fileName) override {
    fileName_ = fileName;
    return &document_;
  }
  bool good() override { return true; }
  bool finish(bool) override { return true; }

  const std::string& bytes() const { return document_.bytes; }
  const std::string& fileName() const { return fileName_; }

 private:
  MemoryDevice document_;
  std::string fileName_;
};

// Stops the run between two tables once the response's time is up; keeps the notes.
class TimedProgress final : public CatalogProgress {
 public:
  // The time runs from construction, which comes after checkCatalog, so parsing and checking are
  // not counted in it.
  explicit TimedProgress(std::chrono::seconds time)
      : until_(std::chrono::steady_clock::now() + time) {}
  bool stopped() override {
    // Latched: once a call finds the time up, later calls say so too. A run that passes the
    // deadline after its last call here still counts as in time.
    timedOut_ = timedOut_ || std::chrono::steady_clock::now() > until_;
    return timedOut_;
  }
  void sectionDone(std::size_t, std::size_t) override {}
  void allDone() override {}
  void note(std::string_view line) override { notes_.emplace_back(line); }

  bool timedOut() const { return timedOut_; }
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  std::chrono::steady_clock::time_point until_;
  bool timedOut_ = false;
  std::vector<std::string> notes_;
};

// The parameters of the query, then the parts of the form that are no file.
std::vector<std::pair<std::string, std::string>> parametersOf(const httplib::Request& request) {
  std::vector<std::pair<std::string, std::string>> parameters(request.params.begin(),
                                                              request.params.end());
  // A name given both in the query and in the form is passed on twice, the query's value first.
  for (const auto& [name, part] : request.files) {
    if (name != "file") parameters.emplace_back(name, part.content);
  }
  return parameters;
}

}  // namespace

void serveCatalog(const CommandSpec& command, const httplib::Request& request,
                  httplib::Response& response, std::chrono::seconds responseTime) {
  if (!request.is_multipart_form_data() || !request.has_file("file")) {
    return replyError(response, kBadRequest,
                      "the catalogue is sent as multipart/form-data, its CSV file as the part "
                      "'file'");
  }
  const ApiArguments given = argumentsOf(command, parametersOf(request));
  if (!given.error.empty()) return replyError(response, kBadRequest, given.error);
  std::vector<std::string> arguments = given.arguments;
  // argumentsOf makes only option arguments, so the positional one is added here.
  arguments.emplace_back("-");  // the file, which is the upload
  ParsedOptions parsed = readArguments(command, arguments);
  if (!parsed.error.empty()) return replyError(response, kBadRequest, parsed.error);
  CommandOptions& options = parsed.options;
  const httplib::MultipartFormData upload = request.get_file_value("file");
  options.catalog.name = upload.filename.empty() ? "catalogue" : upload.filename;
  TextInput input(upload.content);
  const CatalogCheck checked = checkCatalog(options, input);
  if (checked.fault) return replyFault(response, *checked.fault);
  DocumentInMemory document;
  TimedProgress progress(responseTime);
  const CatalogEnd end = runCatalog(options, checked.summary, input, document, progress);
  if (end.fault) return replyFault(response, *end.fault);
  // The partial document is dropped, so the client gets a 503 and not a catalogue cut short.
  if (progress.timedOut()) {
    return replyError(response, kUnavailable,
                      "the catalogue's tables took longer than the " +
                          std::to_string(responseTime.count()) +
                          " s a response may take; send fewer sections at a time");
  }
  if (!progress.notes().empty()) {
    // A header value must stay on one line: indent -1 adds no line breaks and the true writes
    // non-ASCII characters as escapes. Invalid UTF-8 is replaced, where the default handler would
    // throw.
    response.set_header("X-Roofspan-Notes",
                        nlohmann::json(progress.notes())
                            .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
  }
  replyOutput(response, document.bytes(), std::string(options.format->mediaType),
              document.fileName());
}

}  // namespace roofspan
