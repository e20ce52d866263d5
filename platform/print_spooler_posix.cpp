#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/path_search.h"
#include "platform/print_spooler.h"
#include "platform/spawn_posix.h"

namespace roofspan {
namespace {

constexpr const char* kSpooler = "lp";
constexpr std::string_view kCannotStart = "PRN: cannot start the print spooler lp: ";
constexpr std::string_view kStoppedTaking = "PRN: the print spooler lp stopped taking the job: ";
constexpr std::string_view kCancelled = "PRN: the print job was cancelled\r\n";

// A descriptor of ours at 3 or above: with standard input closed, a pipe could take
// descriptor 0 and the console would read the printer's bytes back.
int aboveStandardHandles(int fd) {
  if (fd > 2) return fd;
  int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  ::close(fd);
  return moved;
}

// A pipe whose ends no started program inherits; false with errno set on failure.
bool openPipe(int (&ends)[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  ends[0] = aboveStandardHandles(ends[0]);
  ends[1] = aboveStandardHandles(ends[1]);
  return ends[0] >= 0 && ends[1] >= 0;
}

// The line for the error output that says how lp ended.
std::string endOf(int waitStatus) {
  if (waitStatus == -1) return "PRN: cannot learn how the print spooler lp ended";
  if (WIFSIGNALED(waitStatus)) {
    return "PRN: the print spooler lp was ended by signal " + std::to_string(WTERMSIG(waitStatus));
  }
  return "PRN: the print spooler lp ended with status " + std::to_string(WEXITSTATUS(waitStatus));
}

// How long lp may take to withdraw its job before it is killed.
constexpr int kWithdrawMilliseconds = 5000;

// Whether the child ends, and is reaped, within the time; only calls that are safe in a
// signal handler.
bool endsWithin(pid_t child, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    pid_t done = ::waitpid(child, nullptr, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) return true;
    timespec pause{0, 10L * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  return false;
}

// Where lp's own messages go: the error output, or /dev/null when that is closed. -1
// when neither can be had; quiet is then set to the descriptor to close after the start.
int messagesTo(int& quiet) {
  quiet = -1;
  if (::fcntl(2, F_GETFD) != -1) return 2;
  quiet = aboveStandardHandles(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  return quiet;
}

}  // namespace

PrintSpooler::PrintSpooler(std::string path, OutputDevice& errorOutput,
                           std::vector<std::string> options)
    : path_(std::move(path)), errorOutput_(errorOutput), options_(std::move(options)) {
  registerCancellable(*this);
}

PrintSpooler::~PrintSpooler() {
  unregisterCancellable(*this);
  finish(0);
}

void PrintSpooler::cancel() noexcept {
  if (child_ < 0 || input_ < 0) return;  // no job, or its input has ended: it is whole
  auto child = static_cast<pid_t>(child_);
  // SIGTERM, before the end of the input, gives an lp that can withdraw the job it has
  // begun the chance to; the end of its input then only closes a job given up.
  ::kill(child, SIGTERM);
  ::close(input_);
  input_ = -1;
  if (!endsWithin(child, kWithdrawMilliseconds)) {
    ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ssize_t told = ::write(2, kCancelled.data(), kCancelled.size());
  static_cast<void>(told);  // nothing more can be done about a failure here
}

WriteResult PrintSpooler::write(const char* bytes, std::size_t size) {
  if (size == 0) return {0, WriteFailure::None};
  if (!open()) return {0, WriteFailure::AccessDenied};
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(input_, bytes + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      fail(kStoppedTaking, errno);  // EPIPE: lp has closed its input
      return {done, WriteFailure::AccessDenied};
    }
  }
  return {done, WriteFailure::None};
}

bool PrintSpooler::open() { return !failed_ && (child_ >= 0 || start()); }

int PrintSpooler::finish(int status) {
  if (child_ < 0) return failed_ && status == 0 ? 1 : status;
  {
    InterruptionsHeld ending;
    ::close(input_);  // the end of the job: from now on it is whole
    input_ = -1;
  }
  bool ended = checkEnd(waitForChild(static_cast<pid_t>(child_)));
  InterruptionsHeld forgetting;
  child_ = -1;
  return (failed_ || !ended) && status == 0 ? 1 : status;
}

// Starts lp on a pipe; its output goes to the error output, not into the screen's bytes.
bool PrintSpooler::start() {
  std::string program = findAlongPath(kSpooler, path_, PathMatch::Executable);
  if (program.empty()) return fail(kCannotStart, ENOENT);
  int quiet;
  int messages = messagesTo(quiet);
  if (messages < 0) return fail(kCannotStart, errno);
  int ends[2];
  if (!openPipe(ends)) return fail(kCannotStart, errno);
  // lp ignores the keyboard's signals: a Ctrl-C for a command at the pause is not
  // meant for the job, and an interruption of this program cancels the job itself.
  InterruptionsHeld starting;
  pid_t child;
  std::vector<std::string> arguments = {kSpooler};
  arguments.insert(arguments.end(), options_.begin(), options_.end());
  int error = spawnProgram(program, arguments, {{ends[0], 0}, {messages, 1}, {messages, 2}}, child,
                           KeyboardSignals::Ignored);
  ::close(ends[0]);
  if (quiet >= 0) ::close(quiet);
  if (error != 0) {
    ::close(ends[1]);
    return fail(kCannotStart, error);
  }
  input_ = ends[1];
  child_ = child;
  return true;
}

// Tells the cause once; from now on every write is refused. Always false.
bool PrintSpooler::fail(std::string_view cause, int error) {
  if (!failed_) tell(std::string(cause) + std::strerror(error));
  failed_ = true;
  return false;
}

// Whether lp ended well; tells how it ended otherwise.
bool PrintSpooler::checkEnd(int waitStatus) {
  if (waitStatus != -1 && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) return true;
  tell(endOf(waitStatus));
  return false;
}

// One line on the error output, ended like the program's own reports there.
void PrintSpooler::tell(std::string_view message) {
  std::string line = std::string(message) + "\r\n";
  errorOutput_.write(line.data(), line.size());
}

}  // namespace roofspan
