#include "serve/table_server.h"

#include <cerrno>
#include <cstring>

#include "serve/api_routes.h"
#include "serve/page_routes.h"
#include "serve/replies.h"

namespace roofspan {
namespace {

// The queue of connections not yet accepted: room for a burst of new ones, which a
// small queue would refuse, leaving their clients to try again seconds later.
constexpr int kBacklog = 1024;
// How long a connection kept alive waits for its next request.
constexpr std::chrono::milliseconds kKeepAlive{1000};
constexpr std::size_t kRequestsPerConnection = 1000;
// How long a connection kept alive waits for its next request before it gives way to
// one that waits for a thread: a client that sends its next request at once is not cut
// off as it sends it (a connection closed under a request in flight fails it).
constexpr std::chrono::milliseconds kGiveWayAfter{100};

// The answer to a connection over its client's share, written before its request is read.
void refuseConnection(const TcpConnection& connection) {
  const std::string body = R"({"error": "too many connections from this client at once"})";
  const std::string response =
      "HTTP/1.1 429 Too Many Requests\r\nContent-Type: application/json\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\nConnection: close\r\nRetry-After: 1\r\n\r\n" + body;
  if (connection.waitWritable(1000)) connection.send(response.data(), response.size());
}

// The words of the library's own refusals, which come without a body.
std::string_view errorWords(int status) {
  switch (status) {
    case 404:
      return "no such page or API";
    case 405:
      return "the method is not taken here";
    case 413:
      return "the request's body is larger than the server takes (--max-upload)";
    case 414:
      return "the request's URL is too long";
    default:
      return "the request is not one the server can read";
  }
}

}  // namespace

TableServer::TableServer(const ServeOptions& options, RequestLog& log)
    : options_(options), log_(log) {
  limits_.receive = std::chrono::seconds(options.receiveSeconds);
  limits_.response = std::chrono::seconds(options.responseSeconds);
  limits_.bodyBytes = options.maxUpload;
  set_socket_options(&prepareListeningSocket);
  set_tcp_nodelay(true);
  set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(kKeepAlive).count());
  set_keep_alive_max_count(kRequestsPerConnection);
  set_payload_max_length(options.maxUpload);
  set_read_timeout(options.receiveSeconds, 0);
  set_write_timeout(options.responseSeconds, 0);
  set_default_headers(safetyHeaders());
  const std::size_t threads = options.threads;
  new_task_queue = [this, threads]() -> httplib::TaskQueue* {
    auto* pool = new WorkerPool(threads);
    pool_ = pool;
    return pool;
  };
  set_error_handler(HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) -> HandlerResponse {
        if (!response.body.empty()) return HandlerResponse::Unhandled;
        const int status = response.status;
        replyError(response, status, errorWords(status));
        return HandlerResponse::Handled;
      }));
  addApiRoutes(*this, std::chrono::seconds(options.responseSeconds));
  addPageRoutes(*this);
}

int TableServer::bind() {
  errno = 0;
  int port = options_.port;
  if (port == 0) {
    port = bind_to_any_port(options_.host);
  } else if (!bind_to_port(options_.host, port)) {
    port = -1;
  }
  if (port < 0 || !widenBacklog(svr_sock_, kBacklog)) {
    failure_ = errno != 0 ? std::strerror(errno) : "the address cannot be bound";
    return -1;
  }
  return port;
}

bool TableServer::admit(const std::string& client) {
  const std::lock_guard<std::mutex> lock(clientsMutex_);
  std::size_t& held = clients_[client];
  if (held >= options_.clientConnections) return false;
  ++held;
  return true;
}

void TableServer::leave(const std::string& client) {
  const std::lock_guard<std::mutex> lock(clientsMutex_);
  auto found = clients_.find(client);
  if (found != clients_.end() && --found->second == 0) clients_.erase(found);
}

bool TableServer::process_and_close_socket(::socket_t socket) {
  const TcpConnection connection(socket);
  std::string client;
  int port = -1;
  connection.peer(client, port);
  if (!admit(client)) {
    refuseConnection(connection);
    Exchange refused;
    refused.status = 429;
    refused.started = std::chrono::steady_clock::now();
    log_.write(client, refused);
    return false;
  }
  ConnectionStream stream(connection, limits_);
  serveRequests(stream, client);
  leave(client);
  return true;
}

void TableServer::serveRequests(ConnectionStream& stream, const std::string& client) {
  // Whether a connection idle since then may go on waiting for its next request: once
  // it has waited the time given, only while no other connection waits for a thread.
  auto waitOn = [this](std::chrono::steady_clock::time_point since,
                       std::chrono::milliseconds time) {
    return [this, since, time] {
      WorkerPool* pool = pool_;
      return !stopping() && (std::chrono::steady_clock::now() - since < time || pool == nullptr ||
                             pool->waiting() == 0);
    };
  };
  // The first request may take its whole time to arrive, but gives way to others after
  // the keep-alive time; the next ones wait the keep-alive time, and give way after a
  // moment.
  if (!stream.awaitRequest(limits_.receive, waitOn(std::chrono::steady_clock::now(), kKeepAlive))) {
    return;
  }
  for (std::size_t served = 0;; ++served) {
    stream.beginRequest();
    const WorkerPool* pool = pool_;
    const bool last = served + 1 == kRequestsPerConnection || stopping() ||
                      (pool != nullptr && pool->waiting() > 0);
    bool closed = false;
    const bool answered = process_request(stream, last, closed, nullptr);
    if (!stream.exchange().requestLine.empty()) log_.write(client, stream.exchange());
    if (!answered || closed || last) return;
    if (!stream.awaitRequest(kKeepAlive, waitOn(std::chrono::steady_clock::now(), kGiveWayAfter))) {
      return;
    }
  }
}

}  // namespace roofspan
