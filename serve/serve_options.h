#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace roofspan {

// How `roofspan serve` runs: where it listens and the limits each connection is held to.
struct ServeOptions {
  std::string host = "127.0.0.1";      // loopback unless another address is given
  int port = 8080;                     // 0: a free port, which the first line names
  std::size_t threads = 32;            // connections served at once
  std::size_t maxUpload = 1U << 20;    // the most bytes of a request's body
  int receiveSeconds = 10;             // to receive a whole request, from its first byte
  int responseSeconds = 30;            // to make and send a response
  std::size_t clientConnections = 16;  // held at once by one client address
  bool help = false;
};

// The options, or the one line that says what is wrong with them.
struct ParsedServeOptions {
  ServeOptions options;
  std::string error;
};

// Reads the arguments after `serve`: each option at most once, its value the next
// argument or the part after "=".
ParsedServeOptions parseServeOptions(std::span<const char* const> arguments);

// The text of `roofspan serve --help`.
std::string serveHelp();

}  // namespace roofspan
