#pragma once

#include <httplib.h>

#include <chrono>

namespace roofspan {

// The API: GET /api/<word> for each table command and the check, POST /api/catalog,
// each taking the command's options by their names without the dashes (ix=200,
// all-rows=on), read and checked by the command line's own reader.
void addApiRoutes(httplib::Server& server, std::chrono::seconds responseTime);

}  // namespace roofspan
