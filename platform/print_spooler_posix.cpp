#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/message_text.h"
#include "platform/own_files_posix.h"
#include "platform/path_search.h"
#include "platform/print_destination.h"
#include "platform/print_spooler.h"
#include "platform/spawn_posix.h"

namespace roofspan {
namespace {

constexpr const char* kSpooler = "lp";
constexpr std::string_view kCannotStart = "PRN: cannot start the print spooler lp: ";
constexpr std::string_view kCannotMake = "PRN: cannot make the print job's temporary file: ";
constexpr std::string_view kCannotWrite = "PRN: cannot write the print job's temporary file";
constexpr std::string_view kNoPrinter = "PRN: no printer: ";
constexpr std::string_view kTablesLost =
    "; the printed tables will be lost — end with Ctrl-C and use --print-to FILE";

std::string spoolerWait() { return std::to_string(kSpoolerWaitSeconds) + " seconds"; }

// The line for the error output that says how lp ended.
std::string endOf(int waitStatus) {
  if (waitStatus == -1) return "PRN: cannot learn how the print spooler lp ended";
  if (waitStatus == kWaitTimedOut) {
    return "PRN: the print spooler lp has not ended within " + spoolerWait() +
           "; it goes on alone, and whether it queues the job is not known";
  }
  if (WIFSIGNALED(waitStatus)) {
    return "PRN: the print spooler lp was ended by signal " + std::to_string(WTERMSIG(waitStatus));
  }
  return "PRN: the print spooler lp ended with status " + std::to_string(WEXITSTATUS(waitStatus));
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
  // Nothing printed, or the job has been handed over: there is nothing to drop. The
  // file has no name, so closing it is its end.
  closeOwn(job_);
}

bool PrintSpooler::askPrinter() {
  if (asked_) return true;
  asked_ = true;
  DestinationAnswer answer = askDestination(path_);
  if (answer.timedOut) {
    tell("PRN: lpstat -d gave no answer within " + spoolerWait() +
         "; the destination is not checked");
  }
  if (!answer.missing.empty())
    tell(std::string(kNoPrinter) + answer.missing + std::string(kTablesLost));
  return !answer.interrupted;
}

WriteResult PrintSpooler::write(const char* bytes, std::size_t size) {
  if (size == 0) return {0, WriteFailure::None};
  if (!open()) return {0, refusal_};
  WriteResult result = file_->write(bytes, size);
  if (result.failure != WriteFailure::None) {
    failed_ = true;  // told by the file's device; the job is no longer whole
    refusal_ = result.failure;
  }
  return result;
}

bool PrintSpooler::open() { return !failed_ && (job_ >= 0 || begin()); }

int PrintSpooler::finish(int status) {
  int job;
  long child = -1;
  {
    // An interruption comes either before, and drops the job, or once lp has it whole.
    InterruptionsHeld handing;
    job = job_;
    job_ = -1;
    if (job >= 0 && !failed_) child = startLp(job);
  }
  bool ended =
      child < 0 || checkEnd(waitForChild(static_cast<pid_t>(child), kSpoolerWaitSeconds * 1000));
  if (job >= 0) ::close(job);
  file_.reset();
  return (failed_ || !ended) && status == 0 ? 1 : status;
}

// Finds lp, so that a missing one fails at the first byte, and makes the job's file.
bool PrintSpooler::begin() {
  program_ = findAlongPath(kSpooler, path_, PathMatch::Executable);
  if (program_.empty()) return fail(kCannotStart, ENOENT);
  int fd = namelessTemporaryFile("roofspan-job");
  if (fd < 0) {
    int error = errno;
    if (error == ENOSPC || error == EDQUOT) refusal_ = WriteFailure::NoSpace;
    return fail(kCannotMake, error);
  }
  file_.emplace(fd, kCannotWrite, &errorOutput_);
  InterruptionsHeld beginning;
  job_ = fd;
  return true;
}

// Starts lp on the whole job from its first byte; its process id, or -1 (told).
long PrintSpooler::startLp(int job) {
  int quiet = -1;
  int messages = ::lseek(job, 0, SEEK_SET) == 0 ? messagesTo(quiet) : -1;
  if (messages < 0) {
    fail(kCannotStart, errno);
    return -1;
  }
  pid_t child;
  std::vector<std::string> arguments = {kSpooler};
  arguments.insert(arguments.end(), options_.begin(), options_.end());
  // lp ignores the keyboard's signals: a Ctrl-C meant for this program, as it ends, is
  // not meant for the job it has just handed over.
  int error = spawnProgram(program_, arguments, {{job, 0}, {messages, 1}, {messages, 2}}, child,
                           KeyboardSignals::Ignored);
  if (quiet >= 0) ::close(quiet);
  if (error != 0) {
    fail(kCannotStart, error);
    return -1;
  }
  return child;
}

// Tells the cause once; from now on every write is refused. Always false.
bool PrintSpooler::fail(std::string_view cause, int error) {
  if (!failed_) tell(std::string(cause) + std::strerror(error));
  failed_ = true;
  return false;
}

// Whether lp ended well; tells how it ended otherwise. An interruption that ended the
// wait leaves lp with the whole job, going on alone.
bool PrintSpooler::checkEnd(int waitStatus) {
  if (waitStatus == kWaitInterrupted) return true;
  if (waitStatus != -1 && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) return true;
  tell(endOf(waitStatus));
  return false;
}

// One line on the error output, ended like the program's own reports there.
void PrintSpooler::tell(std::string_view message) {
  const std::string line = messageLine(message, "\r\n");
  errorOutput_.write(line.data(), line.size());
}

}  // namespace roofspan
