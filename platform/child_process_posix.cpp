/*
 * Starts programs with fork and exec, their standard descriptors opened by path, and turns the way
 * they end into one number. runChild carries input and output through temporary files, so a
 * program that writes much never blocks on a reader while the parent waits for it. BackgroundChild
 * keeps just the process id between calls, and its stop() uses the same bounded wait as runChild.
 */
#include "platform/child_process.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace roofspan {
namespace {

// A temporary file that is removed with this object.
struct TempFile {
  std::string path;
  explicit TempFile(const std::string& contents = {}) {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/roofspan-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    path = pattern;
    if (fd >= 0) {
      std::size_t done = 0;
      while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(fd);
    }
  }
  ~TempFile() { ::unlink(path.c_str()); }
  std::string read() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

// Runs in the child: a file that cannot be opened ends it with status 126, which the parent sees
// as the program's exit status.
void openOnto(const std::string& path, int flags, int target) {
  int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) ::_exit(126);
  if (fd != target) {
    ::dup2(fd, target);
    ::close(fd);
  }
}

// Must not return: that would run the child's copies of the TempFile destructors and remove the
// files the parent has yet to read. A failed exec therefore ends in _exit, with status 127.
[[noreturn]] void startInChild(const ChildOptions& options, const TempFile& in, const TempFile& out,
                               const TempFile& err, const TempFile& printer) {
  if (options.inputClosed) {
    ::close(0);
  } else {
    openOnto(options.inputPath.empty() ? in.path : options.inputPath, O_RDONLY, 0);
  }
  openOnto(options.outputPath.empty() ? out.path : options.outputPath, O_WRONLY, 1);
  openOnto(err.path, O_WRONLY, 2);
  if (options.printer) {
    openOnto(printer.path, options.printerReadOnly ? O_RDONLY : O_WRONLY, 4);
  } else {
    ::close(4);
  }
  for (int fd = 5; fd < 256; ++fd) ::close(fd);
  for (const auto& name : options.unsetEnvironment) ::unsetenv(name.c_str());
  for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv;
  for (const std::string& arg : options.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Polls every 5 ms, counting the pauses rather than reading a clock, so 20000 allows about 4000 of
// them. At the timeout the child is killed and then waited for without a bound, which leaves no
// zombie. An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 128 + 9 = 137.
int waitBounded(pid_t child, int timeoutMilliseconds, bool& timedOut) {
  int status = 0;
  for (int waited = 0;; waited += 5) {
    pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) return -1;
    if (waited >= timeoutMilliseconds) {
      timedOut = true;
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    timespec pause{0, 5000000};
    ::nanosleep(&pause, nullptr);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

[[noreturn]] void startInBackground(const ChildOptions& options) {
  ::close(0);
  // Descriptor 0 was just closed, so open returns 0 here; openOnto moves it to 1 and closes 0
  // again, and the program starts without standard input.
  openOnto(options.outputPath.empty() ? "/dev/null" : options.outputPath,
           O_WRONLY | O_CREAT | O_APPEND, 1);
  ::dup2(1, 2);
  for (int fd = 3; fd < 256; ++fd) ::close(fd);
  for (const auto& name : options.unsetEnvironment) ::unsetenv(name.c_str());
  for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv;
  for (const std::string& arg : options.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

BackgroundChild::BackgroundChild(const ChildOptions& options) {
  pid_t child = ::fork();
  if (child == 0) startInBackground(options);
  // A failed fork stores -1, which running() and stop() take as not started.
  child_ = child;
}

bool BackgroundChild::running() {
  if (child_ <= 0) return false;
  int status = 0;
  // Zero means still running. Any other result forgets the id, since the system may give it to
  // another process that a later stop() would signal.
  if (::waitpid(static_cast<pid_t>(child_), &status, WNOHANG) == 0) return true;
  child_ = -1;  // ended, and waited for
  return false;
}

int BackgroundChild::stop(int timeoutMilliseconds) {
  if (child_ <= 0) return -1;
  auto child = static_cast<pid_t>(child_);
  // Cleared before the wait, so that the destructor's stop() after an explicit one does nothing.
  child_ = -1;
  ::kill(child, SIGTERM);
  bool killed = false;
  return waitBounded(child, timeoutMilliseconds, killed);
}

ChildResult runChild(const ChildOptions& options) {
  TempFile in(options.input), out, err, printer;
  ChildResult result;
  pid_t child = ::fork();
  if (child == 0) startInChild(options, in, out, err, printer);
  // Without a child the status stays -1 and the outputs empty.
  if (child < 0) return result;
  result.status = waitBounded(child, options.timeoutMilliseconds, result.timedOut);
  result.output = out.read();
  result.errorOutput = err.read();
  result.printer = printer.read();
  return result;
}

}  // namespace roofspan
