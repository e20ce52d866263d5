#pragma once

#include <cstddef>
#include <string>

namespace roofspan {

// The listening socket of a server, as its library made it: the options it is given
// before it is bound, and the queue of connections not yet accepted.
// Lets a second server on the same address fail to start (SO_REUSEADDR, never
// SO_REUSEPORT, under which two servers would share the traffic unseen) and sends each
// response's segments at once (TCP_NODELAY, which the accepted connections inherit).
void prepareListeningSocket(int socket);
// Makes room for backlog connections waiting to be accepted; false, with errno, when
// the socket takes none.
bool widenBacklog(int socket, int backlog);

// One accepted connection, by its descriptor, which it closes.
class TcpConnection {
 public:
  explicit TcpConnection(int socket) : socket_(socket) {}
  ~TcpConnection();
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  int socket() const { return socket_; }
  // Whether bytes (or the peer's end) can be read, waiting at most the milliseconds.
  bool waitReadable(int milliseconds) const;
  // Whether bytes can be written, waiting at most the milliseconds.
  bool waitWritable(int milliseconds) const;
  // What was read, written: 0 at the peer's end, -1 on a failure.
  long receive(char* buffer, std::size_t size) const;
  long send(const char* bytes, std::size_t size) const;
  // The numeric addresses and ports of the two ends; empty and -1 when unknown.
  void peer(std::string& address, int& port) const;
  void local(std::string& address, int& port) const;

 private:
  int socket_;
};

}  // namespace roofspan
