/*
 * Runs the server from its arguments to its exit status. The calling thread binds, prints the URL
 * and then waits for a signal, while a second thread serves; an atomic flag and a wake-up tell the
 * caller when serving has ended.
 */
#include "serve/serve_run.h"

#include <atomic>
#include <string>
#include <thread>

#include "platform/host.h"
#include "platform/interruption.h"
#include "platform/stop_signals.h"
#include "serve/table_server.h"

namespace roofspan {
namespace {

void writeText(OutputDevice& device, const std::string& text) {
  device.write(text.data(), text.size());
  device.flush();
}

std::string urlOf(const std::string& host, int port) {
  const bool v6 = host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
}

}  // namespace

int runServe(std::span<const char* const> arguments, OutputDevice& output,
             OutputDevice& errorOutput) {
  const ParsedServeOptions parsed = parseServeOptions(arguments);
  // Help is tested before the error, so "--help --bogus" still prints the help and returns 0.
  if (parsed.options.help) {
    writeText(output, serveHelp());
    return 0;
  }
  if (!parsed.error.empty()) {
    writeText(errorOutput, "roofspan serve: " + parsed.error +
                               "\nTry 'roofspan serve --help' for the options.\n");
    return 2;
  }
  const ServeOptions& options = parsed.options;
  ignoreBrokenPipes();
  // Before any thread is started, so that each one leaves the signals to the wait below.
  StopSignals signals;
  // The server keeps a reference to the log, so the log is declared first and destroyed last.
  RequestLog log(errorOutput);
  TableServer server(options, log);
  const int port = server.bind();
  if (port < 0) {
    writeText(errorOutput, "roofspan serve: cannot listen on " + options.host + ":" +
                               std::to_string(options.port) + ": " + server.failure() + "\n");
    return 1;
  }
  writeText(output, urlOf(options.host, port) + "\n");
  std::atomic<bool> ended{false};
  std::thread serving([&] {
    server.listen_after_bind();
    // Set before the wake-up, so that the loop below finds it true when the server ended by
    // itself.
    ended = true;
    signals.wake();
  });
  const int signal = signals.wait();
  // The server may not have begun to run when the signal came: stop it once it has.
  for (bool stopped = false; !ended;) {
    if (!stopped && server.is_running()) {
      server.stop();
      stopped = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  serving.join();
  if (signal != 0) endByInterruption(signal);
  writeText(errorOutput, "roofspan serve: the server stopped listening\n");
  return 1;
}

}  // namespace roofspan
