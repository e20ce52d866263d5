/*
 * Runs a program on three opened files and measures its elapsed and processor time. The files are
 * held by scoped objects, so each return path closes them. The child is started through
 * spawnProgram and reaped with wait4, which gives its status and resource usage in one call; times
 * is written only once that has succeeded.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/spawn_posix.h"
#include "platform/timed_run.h"

namespace roofspan {
namespace {

// A descriptor closed with this object.
struct OpenFile {
  int fd;
  // O_CLOEXEC keeps the program from inheriting the descriptor under this number too.
  OpenFile(const std::string& path, int flags)
      : fd(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {}
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

// Widened to 64 bits before multiplying: 2 s and 500 µs give 2000500000.
std::int64_t nanoseconds(const timeval& t) {
  return std::int64_t{t.tv_sec} * 1000000000 + std::int64_t{t.tv_usec} * 1000;
}

}  // namespace

int timeProgram(const std::vector<std::string>& argv, const TimedRunFiles& files, RunTimes& times) {
  const OpenFile input(files.input, O_RDONLY);
  const OpenFile output(files.output, O_WRONLY | O_CREAT | O_EXCL);
  const OpenFile printer(files.printer, O_WRONLY);
  for (const OpenFile* file : {&input, &output, &printer}) {
    if (file->fd < 0) return errno;
  }
  const std::vector<Redirect> redirects = {{input.fd, 0}, {output.fd, 1}, {printer.fd, 4}};
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  pid_t child = -1;
  const int error = spawnProgram(argv[0], argv, redirects, child);
  if (error != 0) return error;
  int status = 0;
  rusage usage{};
  // A signal handler can interrupt the wait while the child still runs, so EINTR waits again.
  while (::wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) return errno;
  }
  times.elapsedNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  times.userNs = nanoseconds(usage.ru_utime);
  times.systemNs = nanoseconds(usage.ru_stime);
  // Still encoded, for WIFEXITED and WEXITSTATUS to read: a program that exits with 1 also makes
  // this function return 0.
  times.status = status;
  return 0;
}

}  // namespace roofspan
