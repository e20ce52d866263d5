#pragma once

#include <httplib.h>

#include <chrono>

#include "engine/command_table.h"

namespace roofspan {

// POST /api/catalog: the CSV file as the multipart part "file", the catalogue's options
// as the other parts or the query's parameters. The one document comes back (PDF, CSV
// or JSON) as the command line writes it; a section whose table faulted is left out of
// it as there, and the lines that say so are the X-Roofspan-Notes header's JSON array.
void serveCatalog(const CommandSpec& command, const httplib::Request& request,
                  httplib::Response& response, std::chrono::seconds responseTime);

}  // namespace roofspan
