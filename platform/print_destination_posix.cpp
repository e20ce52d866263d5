#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>
#include <vector>

#include "platform/interruption.h"
#include "platform/own_files_posix.h"
#include "platform/path_search.h"
#include "platform/print_destination.h"
#include "platform/spawn_posix.h"

namespace roofspan {
namespace {

// More than lpstat -d ever says.
constexpr std::size_t kOutputLimit = 4096;

struct LpstatAnswer {
  bool interrupted = false;
  bool ran = false;
  bool timedOut = false;
  std::string output;  // standard output and error output together
};

using Clock = std::chrono::steady_clock;

// The milliseconds left until the deadline; 0 once it has passed.
int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads lpstat's output to its end, as it comes, until the deadline.
void readAnswer(int reading, Clock::time_point deadline, LpstatAnswer& answer) {
  char buffer[512];
  for (;;) {
    const int left = millisecondsLeft(deadline);
    if (left == 0) {
      answer.timedOut = true;
      return;
    }
    pollfd readable{reading, POLLIN, 0};
    const int ready = pollUnlessInterrupted(&readable, 1, left);
    if (ready < 0) {
      answer.interrupted = pendingInterruption() != 0;
      if (answer.interrupted || errno != EINTR) return;
    }
    if (ready <= 0) continue;
    const ssize_t n = ::read(reading, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    if (answer.output.size() < kOutputLimit)
      answer.output.append(buffer, static_cast<std::size_t>(n));
  }
}

// The output of lpstat with the argument, read as it comes: lpstat waits for the
// spooler, and an interruption ends the waiting, as does the time limit, which ends
// lpstat too. Its messages are asked for in the C locale, whose words are the ones
// looked for.
LpstatAnswer runLpstat(const std::string& program, const char* argument) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  int reading = aboveStandardHandles(ends[0]);
  int writing = aboveStandardHandles(ends[1]);
  int nothing = aboveStandardHandles(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kSpoolerWaitSeconds);
  pid_t child = 0;
  int error =
      reading < 0 || writing < 0 || nothing < 0
          ? EMFILE
          : spawnProgram(program, {"lpstat", argument}, {{nothing, 0}, {writing, 1}, {writing, 2}},
                         child, KeyboardSignals::Default, {"LC_ALL=C"});
  closeOwn(writing);
  closeOwn(nothing);
  LpstatAnswer answer;
  answer.ran = error == 0;
  if (answer.ran) readAnswer(reading, deadline, answer);
  closeOwn(reading);
  if (!answer.ran || answer.interrupted) return answer;
  if (!answer.timedOut) {
    const int status = waitForChild(child, millisecondsLeft(deadline));
    answer.interrupted = status == kWaitInterrupted;
    answer.timedOut = status == kWaitTimedOut;
  }
  if (answer.timedOut) {
    ::kill(child, SIGKILL);
    answer.interrupted = waitForChild(child) == kWaitInterrupted;
  }
  return answer;
}

std::string_view firstLine(std::string_view text) {
  text = text.substr(0, text.find('\n'));
  if (text.ends_with('.')) text.remove_suffix(1);
  return text;
}

}  // namespace

DestinationAnswer askDestination(const std::string& path) {
  const std::string lpstat = findAlongPath("lpstat", path, PathMatch::Executable);
  if (lpstat.empty()) return {};
  // lpstat -d names the destination lp would take, with the same rules: LPDEST, then
  // PRINTER, then the lpoptions default, then the spooler's; or says there is none.
  LpstatAnswer named = runLpstat(lpstat, "-d");
  if (named.interrupted) return {true, {}};
  if (named.timedOut) return {false, {}, true};
  if (!named.ran || named.output.starts_with("system default destination: ")) return {};
  if (named.output.starts_with("no system default destination")) {
    return {false, "no default destination"};
  }
  // "lpstat: error - LPDEST environment variable names non-existent destination ..."
  std::string_view said = firstLine(named.output);
  constexpr std::string_view kError = "lpstat: error - ";
  if (said.starts_with(kError)) said.remove_prefix(kError.size());
  if (said.empty()) said = "lpstat -d names none";
  return {false, std::string(said)};
}

}  // namespace roofspan
