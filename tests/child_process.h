#pragma once

#include <string>
#include <utility>
#include <vector>

namespace roofspan {

// How to start a program for a test: its standard handles, printer and environment.
struct ChildOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string input;              // bytes for standard input, from a file
  std::string inputPath;          // or this file or device instead
  bool inputClosed = false;       // or no standard input at all
  std::string outputPath;         // standard output to this path instead of a capture
  bool printer = true;            // descriptor 4 open on a capture file
  bool printerReadOnly = false;   // ... opened for reading only
  std::vector<std::pair<std::string, std::string>> environment;  // set in the child
  std::vector<std::string> unsetEnvironment;                     // removed in the child
  int timeoutMilliseconds = 20000;
};

// What a finished program left behind.
struct ChildResult {
  int status = -1;          // exit status, or 128 + signal
  bool timedOut = false;    // killed after the timeout
  std::string output;       // standard output
  std::string errorOutput;  // standard error output
  std::string printer;      // bytes written to descriptor 4
};

// Runs a program to its end, or kills it at the timeout.
ChildResult runChild(const ChildOptions& options);

}  // namespace roofspan
