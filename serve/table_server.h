#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "serve/connection_stream.h"
#include "serve/request_log.h"
#include "serve/serve_options.h"
#include "serve/worker_pool.h"

namespace roofspan {

// The HTTP server of the tables, on the library's routing and request parsing, with
// its own handling of each connection: the limits of ConnectionStream, a cap on the
// connections one client address holds, and keep-alive that gives way as soon as
// another connection waits for a thread, so that an idle or slow client never keeps
// another waiting.
class TableServer final : public httplib::Server {
 public:
  TableServer(const ServeOptions& options, RequestLog& log);

  // Binds to the options' address and listens; the port (the one picked for port 0),
  // or -1, after which failure() says why.
  int bind();
  const std::string& failure() const { return failure_; }

 private:
  bool process_and_close_socket(::socket_t socket) override;
  void serveRequests(ConnectionStream& stream, const std::string& client);
  bool stopping() const { return svr_sock_ == INVALID_SOCKET; }
  // Counts the client's connection in; false when it holds its most already.
  bool admit(const std::string& client);
  void leave(const std::string& client);

  ServeOptions options_;
  ConnectionLimits limits_;
  RequestLog& log_;
  std::atomic<WorkerPool*> pool_{nullptr};
  std::mutex clientsMutex_;
  std::map<std::string, std::size_t> clients_;
  std::string failure_;
};

}  // namespace roofspan
