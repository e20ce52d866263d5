/*
 * Feeds the HTTP library from a socket through a fixed buffer, holds each request to its deadlines
 * and sizes, and records what the log needs. beginRequest resets the counters and deadlines but
 * leaves the buffer alone, so bytes that awaitRequest or an earlier read took in are kept. Reads
 * refill the buffer only once it is empty.
 */
#include "serve/connection_stream.h"

#include <algorithm>
#include <cstring>

namespace roofspan {
namespace {

using Clock = std::chrono::steady_clock;

// Advances the match of CR LF CR LF, the end of a head, by one byte; a lone LF ends
// a line too, as the library reads them.
bool headEnds(unsigned& matched, char byte) {
  if (byte == '\n') {
    // CR LF CR LF steps through 1, 2, 3, 4 and LF LF through 2, 4; any byte other than CR or LF
    // goes back to 0.
    matched = (matched == 1 || matched == 3) ? matched + 1 : (matched >= 2 ? 4 : 2);
  } else if (byte == '\r') {
    matched = matched == 2 ? 3 : 1;
  } else {
    matched = 0;
  }
  return matched == 4;
}

}  // namespace

void ConnectionStream::beginRequest() {
  const Clock::time_point now = Clock::now();
  // Both deadlines start together, so time spent receiving also uses up the response's.
  receiveBy_ = now + limits_.receive;
  respondBy_ = now + limits_.response;
  headRead_ = bodyRead_ = 0;
  headEnd_ = responseHeadEnd_ = 0;
  inHead_ = inResponseHead_ = true;
  exchange_ = Exchange{};
  exchange_.started = now;
}

int ConnectionStream::millisecondsLeft(Clock::time_point deadline) const {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

long ConnectionStream::fill() {
  if (used_ == buffered_) used_ = buffered_ = 0;
  if (buffered_ == sizeof buffer_) return static_cast<long>(buffered_ - used_);
  // Before the first beginRequest the deadline is unset and the wait is 0, which is enough for
  // awaitRequest: it calls this once the socket is readable.
  const int left = receiveBy_ == Clock::time_point{} ? 0 : millisecondsLeft(receiveBy_);
  if (!connection_.waitReadable(left)) return 0;
  const long count = connection_.receive(buffer_ + buffered_, sizeof buffer_ - buffered_);
  if (count <= 0) return 0;
  buffered_ += static_cast<std::size_t>(count);
  return count;
}

bool ConnectionStream::is_readable() const {
  return buffered_ > used_ || connection_.waitReadable(millisecondsLeft(receiveBy_));
}

bool ConnectionStream::is_writable() const {
  return connection_.waitWritable(millisecondsLeft(respondBy_));
}

ssize_t ConnectionStream::read(char* buffer, size_t size) {
  if (used_ == buffered_ && fill() <= 0) return -1;
  std::size_t count = std::min(size, buffered_ - used_);
  // Within the head, up to its end only, so that its size is counted exactly.
  if (inHead_) {
    std::size_t taken = 0;
    while (taken < count && !headEnds(headEnd_, buffer_[used_ + taken])) ++taken;
    // The loop stops on the byte that completes the head, which still belongs to it. With 100
    // bytes to deliver and the head ending at the 60th, this read gives 60 and the next starts the
    // body.
    if (taken < count) {
      ++taken;
      inHead_ = false;
    }
    count = taken;
    headRead_ += count;
    if (headRead_ > limits_.headBytes) return -1;
  } else {
    bodyRead_ += count;
    // With the default limits this fails past 1048576 + 16384 = 1064960 bytes.
    if (bodyRead_ > limits_.bodyBytes + limits_.headBytes) return -1;
  }
  std::memcpy(buffer, buffer_ + used_, count);
  noteRead(buffer_ + used_, count);
  used_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* bytes, size_t size) {
  std::size_t sent = 0;
  // A send may take only part of the bytes, so the rest is retried, with the time left worked out
  // anew each round.
  while (sent < size) {
    if (!connection_.waitWritable(millisecondsLeft(respondBy_))) return -1;
    const long count = connection_.send(bytes + sent, size - sent);
    if (count <= 0) return -1;
    sent += static_cast<std::size_t>(count);
  }
  noteWritten(bytes, size);
  return static_cast<ssize_t>(size);
}

void ConnectionStream::noteRead(const char* bytes, std::size_t size) {
  if (!exchange_.requestLine.empty() && exchange_.requestLine.back() == '\n') return;
  for (std::size_t i = 0; i < size && exchange_.requestLine.size() < limits_.headBytes; ++i) {
    exchange_.requestLine.push_back(bytes[i]);
    if (bytes[i] == '\n') break;
  }
}

void ConnectionStream::noteWritten(const char* bytes, std::size_t size) {
  // Twelve bytes are the least that hold a status, as in "HTTP/1.1 200"; once one is noted, later
  // writes leave it.
  if (exchange_.status == 0 && size >= 12 && std::memcmp(bytes, "HTTP/", 5) == 0) {
    const char* code = static_cast<const char*>(std::memchr(bytes, ' ', size));
    if (code != nullptr && code + 4 <= bytes + size) {
      exchange_.status = (code[1] - '0') * 100 + (code[2] - '0') * 10 + (code[3] - '0');
    }
  }
  // Ends just past the head's bytes in this piece: of 300 bytes with 120 of head, 180 count as
  // body. After the head it stays 0 and the whole piece counts.
  std::size_t at = 0;
  while (inResponseHead_ && at < size) inResponseHead_ = !headEnds(responseHeadEnd_, bytes[at++]);
  exchange_.bodyBytes += size - at;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  connection_.peer(ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  connection_.local(ip, port);
}

}  // namespace roofspan
