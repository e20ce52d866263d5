#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

#include "engine/request.h"

namespace roofspan {

// What every response of the server says of itself: its content only from this server,
// never taken for another type than it names, never framed by another site.
httplib::Headers safetyHeaders();

// An error as JSON, {"error": "..."}, with the status.
void replyError(httplib::Response& response, int status, std::string_view message);

// The fault of a request as a status and its JSON: a refusal or a bad catalogue 400, a
// run-time error 422 with its report and the status the command line ends with, a
// drawing that cannot be made 500.
void replyFault(httplib::Response& response, const Fault& fault);

// The output as the command line would write it, with its media type and, for a file
// of it, its name.
void replyOutput(httplib::Response& response, const std::string& bytes,
                 const std::string& mediaType, const std::string& fileName);

}  // namespace roofspan
