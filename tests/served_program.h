#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/child_process.h"

namespace roofspan::testing {

// `roofspan serve --listen 127.0.0.1:0` and the options, started for a test: its URL
// read from the first line it writes, its log from its error output.
class ServedProgram {
 public:
  explicit ServedProgram(const std::vector<std::string>& options = {});
  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  const std::string& url() const { return url_; }
  // A client of it, kept alive between requests, with bounded waits.
  std::unique_ptr<httplib::Client> client() const;
  // Sends the signal; the program's end, waited for at most the milliseconds.
  ChildResult stop(int signal, int timeoutMilliseconds);
  std::string log() const { return program_.errorOutput(); }
  long pid() const { return program_.pid(); }

 private:
  Conversation program_;
  std::string url_;
  int port_ = -1;
};

// One connection made from a loopback address of the test's choice (127.0.0.2, ...),
// so that the server counts it as another client's; bytes sent and read raw.
class RawConnection {
 public:
  RawConnection(const std::string& from, int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  bool connected() const { return socket_ >= 0; }
  bool send(const std::string& bytes);
  // What arrives until the server closes the connection, waiting at most the
  // milliseconds; closed says whether it did.
  std::string receive(int timeoutMilliseconds, bool& closed);

 private:
  int socket_ = -1;
};

}  // namespace roofspan::testing
