/*
 * Registers one route for each command and answers a table or check request in stages: the query's
 * parameters become command-line arguments, the arguments are parsed into options, and the options
 * make the output. The first stage that fails sends its own reply and ends the request. The
 * catalogue command takes a POST and is handed to serveCatalog instead.
 */
#include "serve/api_routes.h"

#include "engine/engine.h"
#include "serve/catalog_upload.h"
#include "serve/replies.h"
#include "serve/request_options.h"

namespace roofspan {
namespace {

void serveSection(const CommandSpec& command, const httplib::Request& request,
                  httplib::Response& response) {
  const ApiArguments given =
      argumentsOf(command, std::vector<std::pair<std::string, std::string>>(request.params.begin(),
                                                                            request.params.end()));
  if (!given.error.empty()) return replyError(response, 400, given.error);
  ParsedOptions parsed = readArguments(command, given.arguments);
  if (!parsed.error.empty()) return replyError(response, 400, parsed.error);
  // Set after the parse, so it replaces whatever charset the options hold by then.
  parsed.options.formatOptions.textCharset = Charset::Utf8;
  const Result result = makeOutput(parsed.options);
  if (result.fault) return replyFault(response, *result.fault);
  replyOutput(response, result.output->bytes, result.output->mediaType, result.output->fileName);
}

}  // namespace

void addApiRoutes(httplib::Server& server, std::chrono::seconds responseTime) {
  for (const CommandSpec& command : commandSpecs()) {
    const std::string path = "/api/" + std::string(command.word);
    if (command.kind == CommandKind::Catalog) {
      // The handler keeps a reference to the command, so what commandSpecs() returns must outlive
      // the server.
      server.Post(path, [&command, responseTime](const httplib::Request& request,
                                                 httplib::Response& response) {
        serveCatalog(command, request, response, responseTime);
      });
      continue;
    }
    server.Get(path, [&command](const httplib::Request& request, httplib::Response& response) {
      serveSection(command, request, response);
    });
  }
}

}  // namespace roofspan
