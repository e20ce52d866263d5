#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/tcp_connection.h"

namespace roofspan {

// What one connection is held to.
struct ConnectionLimits {
  std::chrono::milliseconds receive{10000};   // to receive a whole request
  std::chrono::milliseconds response{30000};  // to make and send its response
  std::size_t headBytes = 16384;              // the request line and the headers
  std::size_t bodyBytes = 1U << 20;
};

// One request and its response as they passed through the connection: what the log
// line says of them.
struct Exchange {
  std::string requestLine;    // "GET /api/span?ix=200 HTTP/1.1"
  int status = 0;             // of the response's status line; 0 when none was sent
  std::size_t bodyBytes = 0;  // sent after the response's headers
  std::chrono::steady_clock::time_point started;
};

// The library's view of an accepted connection, which holds each request to the
// limits: its head to headBytes, its body to bodyBytes, its receiving to the receive
// time from its first byte and its response to the response time; a read or write past
// them fails, and the connection is closed. Bytes received beyond one request (the next
// one, pipelined) wait in the buffer for it.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(const TcpConnection& connection, const ConnectionLimits& limits)
      : connection_(connection), limits_(limits) {}

  // Waits for the next request's first byte, at most the milliseconds, in steps after
  // each of which go_on says whether to wait on; false when none came.
  template <typename GoOn>
  bool awaitRequest(std::chrono::milliseconds wait, GoOn goOn) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (buffered_ == used_) {
      const auto left = until - std::chrono::steady_clock::now();
      if (left <= std::chrono::milliseconds(0) || !goOn()) return false;
      if (connection_.waitReadable(static_cast<int>(std::min<long long>(
              kStep.count(),
              std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1)))) {
        return fill() > 0;
      }
    }
    return true;
  }
  // Begins a request: its limits run from now.
  void beginRequest();
  const Exchange& exchange() const { return exchange_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* buffer, size_t size) override;
  ssize_t write(const char* bytes, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  ::socket_t socket() const override { return connection_.socket(); }

 private:
  static constexpr std::chrono::milliseconds kStep{50};
  // Receives what has come into the buffer, waiting until the receive deadline; the bytes
  // received, 0 at the end or past the deadline.
  long fill();
  int millisecondsLeft(std::chrono::steady_clock::time_point deadline) const;
  void noteRead(const char* bytes, std::size_t size);
  void noteWritten(const char* bytes, std::size_t size);

  const TcpConnection& connection_;
  const ConnectionLimits& limits_;
  char buffer_[4096] = {};
  std::size_t used_ = 0;      // delivered of the buffer
  std::size_t buffered_ = 0;  // received into it
  std::chrono::steady_clock::time_point receiveBy_;
  std::chrono::steady_clock::time_point respondBy_;
  std::size_t headRead_ = 0;
  std::size_t bodyRead_ = 0;
  unsigned headEnd_ = 0;  // of CR LF CR LF matched so far in the request's head
  bool inHead_ = true;
  unsigned responseHeadEnd_ = 0;
  bool inResponseHead_ = true;
  Exchange exchange_;
};

}  // namespace roofspan
