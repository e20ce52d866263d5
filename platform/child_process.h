#pragma once

#include <string>
#include <utility>
#include <vector>

namespace roofspan {

// How to start a program for a test: its standard handles, printer and environment.
struct ChildOptions {
  std::vector<std::string> argv;          // argv[0] is the program's path
  std::string input;                      // bytes for standard input, from a file
  std::string inputPath;                  // or this file or device instead
  bool inputClosed = false;               // or no standard input at all
  std::string outputPath;                 // standard output to this path instead of a capture
  bool printer = true;                    // descriptor 4 open on a capture file
  bool printerReadOnly = false;           // ... opened for reading only
  std::vector<std::pair<std::string, std::string>> environment;  // set in the child
  std::vector<std::string> unsetEnvironment;                     // removed in the child
  int timeoutMilliseconds = 20000;
};

// What a finished program left behind.
struct ChildResult {
  int status = -1;         // exit status, or 128 + signal
  bool timedOut = false;   // killed after the timeout
  std::string output;      // standard output
  std::string errorOutput; // standard error output
  std::string printer;     // bytes written to descriptor 4
};

// Runs a program to its end, or kills it at the timeout.
ChildResult runChild(const ChildOptions& options);

// A program left running while a test goes on, such as a server: no standard input,
// standard output and error output both to the options' outputPath (or discarded), no
// descriptor 4. Ended by stop() or with this object.
class BackgroundChild {
 public:
  explicit BackgroundChild(const ChildOptions& options);
  ~BackgroundChild() { stop(); }
  BackgroundChild(const BackgroundChild&) = delete;
  BackgroundChild& operator=(const BackgroundChild&) = delete;

  // Whether it was started and has not ended yet.
  bool running();
  // Ends it with SIGTERM, and SIGKILL when it is still there after the timeout; returns
  // its exit status, 128 + signal, or -1 when it was not running.
  int stop(int timeoutMilliseconds = 10000);

 private:
  long child_ = -1;
};

}  // namespace roofspan
