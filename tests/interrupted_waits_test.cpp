// Every signal ends every wait. Where the program waits for someone else (a FIFO with
// no reader, a pipe whose reader stopped reading) it waits with SIGINT, SIGTERM, SIGHUP
// and SIGQUIT open (the kernel's SigBlk shows none held back), and each of them ends it
// there with 128 + n and no file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;


const std::vector<std::string> kSpan = {ROOFSPAN_BINARY, "span", "--ix", "200", "--zx", "40"};

// One place the program waits at, and how it is brought there.
struct Wait {
  const char* name;
  bool stalledReader;             // the FIFO has a reader that never reads; else none at all
  std::vector<std::string> argv;  // "FIFO" stands for the FIFO's path
  std::string input;              // typed lines for the dialogue
  const char* where;              // the kernel function it waits in
};

std::vector<std::string> withFifo(std::vector<std::string> argv, const std::string& fifo) {
  for (std::string& arg : argv) {
    for (std::size_t at; (at = arg.find("FIFO")) != std::string::npos;) arg.replace(at, 4, fifo);
  }
  return argv;
}

std::vector<std::string> plus(std::vector<std::string> argv, std::vector<std::string> more) {
  argv.insert(argv.end(), more.begin(), more.end());
  return argv;
}

// Two hundred menu choices out of range: the menu is drawn again after each, far more
// than a pipe holds.
std::string wrongChoices() {
  std::string input;
  for (int i = 0; i < 200; ++i) input += "9\n";
  return input;
}

const Wait kWaits[] = {
    {"a table command's -o FIFO without a reader", false, plus(kSpan, {"-o", "FIFO"}), "",
     "wait_for_partner"},
    {"a table command's -o FIFO whose reader stalls", true, plus(kSpan, {"-o", "FIFO"}), "",
     "pipe_write"},
    {"a table command's standard output, a pipe whose reader stalls",
     true,
     {"/bin/sh", "-c", "exec \"$@\" > 'FIFO'", "sh", ROOFSPAN_BINARY, "span", "--ix", "200", "--zx",
      "40"},
     "",
     "pipe_write"},
    {"--print-to FIFO without a reader, before the first prompt",
     false,
     {ROOFSPAN_BINARY, "--print-to", "FIFO"},
     "",
     "wait_for_partner"},
    {"--print-to FIFO whose reader stalls, as the pages go out at the end",
     true,
     {ROOFSPAN_BINARY, "--print-to", "FIFO"},
     "1\n1\nPLATE\n1.2\n200\n40\n3\n3\n",
     "pipe_write"},
    {"the dialogue's screen, a pipe whose reader stalls",
     true,
     {"/bin/sh", "-c", "exec \"$0\" > 'FIFO'", ROOFSPAN_BINARY},
     wrongChoices(),
     "pipe_write"},
};

void interruptEveryWait(std::initializer_list<int> signals) {
  for (const Wait& w : kWaits) {
    for (int signal : signals) {
      SCOPED_TRACE(std::string(w.name) + ", signal " + std::to_string(signal));
      TempDir dir;
      const std::string fifo = dir.file("fifo");
      std::unique_ptr<StalledReader> reader;
      if (w.stalledReader) {
        reader = std::make_unique<StalledReader>(fifo);
        ASSERT_TRUE(reader->ready());
      } else {
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
      }
      ChildOptions options;
      options.argv = withFifo(w.argv, fifo);
      options.printer = false;
      Conversation program(options);
      ASSERT_TRUE(program.started());
      ASSERT_TRUE(program.send(w.input));
      ASSERT_TRUE(waitsOpenToInterruptions(program.pid(), w.where));
      program.signal(signal);
      ChildResult end = program.finish(3000);
      EXPECT_FALSE(end.timedOut);
      EXPECT_EQ(end.status, 128 + signal);
      EXPECT_EQ(end.errorOutput, "") << "an interruption is no failure to tell";
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
          << "nothing beside the FIFO";
    }
  }
}

TEST(InterruptedWait, EverySignalEndsEveryWaitWithItsStatusAndNoFile) {
  interruptEveryWait({SIGINT, SIGTERM, SIGHUP});
}

// On its own: an emulator running the program adds a line of its own for a signal whose
// default action dumps core.
TEST(InterruptedWait, ASignalThatDumpsCoreEndsEveryWaitToo) { interruptEveryWait({SIGQUIT}); }

}  // namespace
}  // namespace roofspan
