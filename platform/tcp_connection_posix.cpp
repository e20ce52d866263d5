/*
 * Wraps the socket calls of a server's connections so that a signal arriving midway is not taken
 * for a failure: poll, recv and send are repeated on EINTR. Both waits go through one poll helper,
 * and both address queries through one formatter. A connection's descriptor stays open until its
 * destructor shuts it down and closes it.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/tcp_connection.h"

namespace roofspan {
namespace {

bool waitFor(int socket, short events, int milliseconds) {
  pollfd descriptor{.fd = socket, .events = events, .revents = 0};
  int ready = 0;
  do {
    ready = ::poll(&descriptor, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  // Zero means the time ran out. An error or hang-up also counts as ready, so the recv or send
  // that follows is what reports it.
  return ready > 0;
}

void addressOf(const sockaddr_storage& address, std::string& text, int& port) {
  char buffer[INET6_ADDRSTRLEN] = {};
  text.clear();
  port = -1;
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    if (::inet_ntop(AF_INET, &v4.sin_addr, buffer, sizeof buffer) != nullptr) text = buffer;
    // The port is held in network byte order: the bytes 1F 90 give 8080.
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (::inet_ntop(AF_INET6, &v6.sin6_addr, buffer, sizeof buffer) != nullptr) text = buffer;
    port = ntohs(v6.sin6_port);
  }
}

}  // namespace

void prepareListeningSocket(int socket) {
  const int yes = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

bool widenBacklog(int socket, int backlog) { return ::listen(socket, backlog) == 0; }

TcpConnection::~TcpConnection() {
  if (socket_ < 0) return;
  ::shutdown(socket_, SHUT_RDWR);
  ::close(socket_);
}

bool TcpConnection::waitReadable(int milliseconds) const {
  return waitFor(socket_, POLLIN, milliseconds);
}

bool TcpConnection::waitWritable(int milliseconds) const {
  return waitFor(socket_, POLLOUT, milliseconds);
}

long TcpConnection::receive(char* buffer, std::size_t size) const {
  ssize_t count = 0;
  do {
    count = ::recv(socket_, buffer, size, 0);
  } while (count < 0 && errno == EINTR);
  return count;
}

long TcpConnection::send(const char* bytes, std::size_t size) const {
  ssize_t count = 0;
  do {
    // Without MSG_NOSIGNAL, sending to a peer that has gone would raise SIGPIPE; with it the call
    // returns -1 with EPIPE. The count can be less than size, and the rest is left to the caller.
    count = ::send(socket_, bytes, size, MSG_NOSIGNAL);
  } while (count < 0 && errno == EINTR);
  return count;
}

void TcpConnection::peer(std::string& address, int& port) const {
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
    // Matches neither family in addressOf, which then leaves the address empty and the port -1.
    storage.ss_family = AF_UNSPEC;
  }
  addressOf(storage, address, port);
}

void TcpConnection::local(std::string& address, int& port) const {
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
    storage.ss_family = AF_UNSPEC;
  }
  addressOf(storage, address, port);
}

}  // namespace roofspan
