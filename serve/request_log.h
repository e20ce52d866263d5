#pragma once

#include <mutex>
#include <string_view>

#include "platform/device.h"
#include "serve/connection_stream.h"

namespace roofspan {

// One line per request, each written whole by one write: the time (UTC), the client,
// the method, the path with its query, the status, the body's bytes and the
// milliseconds from the request's first byte to the response's last:
//   2027-01-03T18:45:12.345Z 127.0.0.1 GET /api/span?ix=200&zx=40 200 5034 3
class RequestLog {
 public:
  explicit RequestLog(OutputDevice& output) : output_(output) {}
  void write(std::string_view client, const Exchange& exchange);

 private:
  std::mutex mutex_;
  OutputDevice& output_;
};

}  // namespace roofspan
