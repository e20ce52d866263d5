#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roofspan {

// How to start a program for a test: its standard handles, printer and environment.
struct ChildOptions {
  std::vector<std::string> argv;         // argv[0] is the program's path
  std::string input;                     // bytes for standard input, from a file
  std::string inputPath;                 // or this file or device instead
  bool inputClosed = false;              // or no standard input at all
  std::vector<std::string> inputPieces;  // or these bytes through a pipe, one write each
  int pieceGapMilliseconds = 0;          // ... with a pause before each piece but the first
  bool errorClosed = false;              // no standard error output at all
  bool childSignalIgnored = false;       // SIGCHLD ignored, as a careless parent leaves it
  std::string outputPath;                // standard output to this path instead of a capture
  bool outputClosed = false;             // or no standard output at all
  bool outputPipeClosed = false;         // or a pipe whose reader has gone
  long fileSizeLimit = -1;               // bytes a file may grow to (ulimit -f); -1: none
  long openFilesLimit = -1;              // descriptors it may have (ulimit -n); -1: as here
  bool namelessFilesRefused = false;     // O_TMPFILE refused, as file systems without it do
  bool printer = true;                   // descriptor 4 open on a capture file
  bool printerReadOnly = false;          // ... opened for reading only
  bool printerPipeClosed = false;        // or descriptor 4 on a pipe whose reader has gone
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
  long peakKilobytes = -1;  // the most memory it had resident at once (ru_maxrss)
};

// Runs a program to its end, or kills it at the timeout.
ChildResult runChild(const ChildOptions& options);

// Makes the kernel refuse files without a name (O_TMPFILE) to this process and the
// programs it starts, with EOPNOTSUPP as a file system that lacks them does (vfat,
// many network file systems); false when the kernel takes no such filter (qemu-user).
bool refuseNamelessFiles();

// A program run as a dialogue: its standard input and output are pipes this side
// writes and reads as it goes, the way a front end or an expect script talks to it.
// Standard error and descriptor 4 go to capture files as with runChild; the input
// options are not used.
class Conversation {
 public:
  explicit Conversation(const ChildOptions& options);
  // Kills the program if it still runs.
  ~Conversation();
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  bool started() const { return child_ > 0; }
  // Writes the bytes to the program's input; false when it no longer reads.
  bool send(std::string_view bytes);
  // Waits, at most the timeout, until the output since the last wait that found its
  // text holds text; the output after it is looked at by the next wait.
  bool waitForOutput(std::string_view text, int timeoutMilliseconds);
  // Sends the signal to the program.
  void signal(int number);
  // The program's process id, while it runs.
  long pid() const { return child_; }
  // What the program has written to its error output so far.
  std::string errorOutput() const;
  // Closes the program's input and waits for its end, killing it at the timeout.
  ChildResult finish(int timeoutMilliseconds);
  // All the output read so far.
  const std::string& output() const { return output_; }

 private:
  enum class Outcome { Read, Nothing, Ended };
  Outcome readSome(int timeoutMilliseconds);
  struct Captures;
  std::unique_ptr<Captures> captures_;
  long child_ = -1;
  int input_ = -1;
  int output_fd_ = -1;
  std::string output_;
  std::size_t seen_ = 0;  // output before this has been matched by a wait
};

// How a process waits, as the kernel shows it in /proc/PID: whether it sleeps, where
// (wchan), and the signals it holds back (SigBlk).
struct ProcessWait {
  bool sleeping = false;           // State S: waiting in the kernel
  std::string where;               // the kernel function it waits in (wchan)
  unsigned long long blocked = 0;  // bit n - 1 for signal n
};
ProcessWait processWait(long pid);

// Waits, bounded, until the process sleeps in the kernel, at three looks in a row, in a
// function whose name holds wait ("wait_for_partner": a FIFO's open; "pipe_write",
// "pipe_read"; "poll": the end of a program waited for), with none of SIGINT, SIGTERM,
// SIGHUP and SIGQUIT held back: a wait that any of them ends. Says what it last saw
// otherwise.
::testing::AssertionResult waitsOpenToInterruptions(long pid, std::string_view wait,
                                                    int timeoutMilliseconds = 5000);

// A FIFO with a reader that never reads, its buffer made as small as the kernel allows
// (one page): a writer that opens it goes on at once, and a write of more than a page
// waits for ever. Removed with this object.
class StalledReader {
 public:
  explicit StalledReader(std::string path);
  ~StalledReader();
  StalledReader(const StalledReader&) = delete;
  StalledReader& operator=(const StalledReader&) = delete;
  bool ready() const { return reader_ >= 0; }
  const std::string& path() const { return path_; }
  // What writers have left in the FIFO, read now without waiting.
  std::string drain();

 private:
  std::string path_;
  int reader_ = -1;
};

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
  // Its process id; -1 when it was not started.
  long pid() const { return child_; }

 private:
  long child_ = -1;
};

}  // namespace roofspan
