/*
 * Starts the server as a child process and talks to it over loopback, through an HTTP client or a
 * raw socket. The port comes from the child's own output and client() connects to it, so a test
 * checks started() first. A raw connection owns its socket until destruction, with -1 meaning it
 * has none.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "tests/served_program.h"

namespace roofspan::testing {

ServedProgram::ServedProgram(const std::vector<std::string>& options)
    : program_([&] {
        ChildOptions child;
        child.argv = {ROOFSPAN_BINARY, "serve", "--listen", "127.0.0.1:0"};
        child.argv.insert(child.argv.end(), options.begin(), options.end());
        child.printer = false;
        // In a ThreadSanitizer build a race ends the server at once, failing the test.
        child.environment = {{"LC_ALL", "C.UTF-8"}, {"TSAN_OPTIONS", "halt_on_error=1"}};
        return child;
      }()) {
  // On either early return port_ stays -1, which started() reports as false.
  if (!program_.waitForOutput("/\n", 10000)) return;
  const std::string& line = program_.output();
  constexpr std::string_view kStart = "http://127.0.0.1:";
  if (!line.starts_with(kStart)) return;
  url_ = line.substr(0, line.find('\n'));
  port_ = std::stoi(url_.substr(kStart.size()));
}

std::unique_ptr<httplib::Client> ServedProgram::client() const {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
  client->set_connection_timeout(5, 0);
  client->set_read_timeout(20, 0);
  client->set_write_timeout(5, 0);
  return client;
}

ChildResult ServedProgram::stop(int signal, int timeoutMilliseconds) {
  program_.signal(signal);
  return program_.finish(timeoutMilliseconds);
}

RawConnection::RawConnection(const std::string& from, int port) {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return;
  sockaddr_in local{};
  // The local port stays zero, so the system picks a free one and only the address is fixed.
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
  if (::bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(socket_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    ::close(socket_);
    socket_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (socket_ >= 0) ::close(socket_);
}

bool RawConnection::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer
    // return false here instead of raising SIGPIPE, which would end the test program.
    const ssize_t count = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return false;
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

std::string RawConnection::receive(int timeoutMilliseconds, bool& closed) {
  std::string received;
  closed = false;
  // One deadline covers the whole call, so bytes that trickle in do not extend the wait.
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          until - std::chrono::steady_clock::now())
                          .count();
    pollfd descriptor{.fd = socket_, .events = POLLIN, .revents = 0};
    // A timeout or poll error returns what has arrived, with closed still false. Without a socket,
    // poll ignores the negative descriptor and simply waits out the time.
    if (left <= 0 || ::poll(&descriptor, 1, static_cast<int>(left)) <= 0) return received;
    char buffer[4096];
    const ssize_t count = ::recv(socket_, buffer, sizeof buffer, 0);
    // Zero is an orderly close; an error such as a reset counts as closed too.
    if (count <= 0) {
      closed = true;
      return received;
    }
    received.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace roofspan::testing
