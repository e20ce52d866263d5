#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/output_file.h"

namespace roofspan {
namespace {

std::string reason(int error) { return std::strerror(error); }

// Writes all bytes to the descriptor; the errno of a failure, or 0.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// The mode a new file gets: what the umask leaves of read and write for all.
mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

std::string writeDirectly(const std::string& name, std::string_view bytes) {
  int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return reason(errno);
  int error = writeAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? std::string() : reason(error);
}

// The temporary file beside the name: same directory, a hidden name of its own.
std::string temporaryPattern(const std::string& name) {
  std::size_t slash = name.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  return directory + "." + base + ".XXXXXX";
}

// Holds back the signals that end a run from the terminal or the system while the
// temporary file exists, so that an interruption never leaves it behind: one that
// arrives meanwhile takes effect once the file is in place or removed.
class InterruptionsHeld {
 public:
  InterruptionsHeld() {
    sigset_t held;
    static_cast<void>(sigemptyset(&held));
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      static_cast<void>(sigaddset(&held, signal));
    static_cast<void>(sigprocmask(SIG_BLOCK, &held, &before_));
  }
  ~InterruptionsHeld() { static_cast<void>(sigprocmask(SIG_SETMASK, &before_, nullptr)); }
  InterruptionsHeld(const InterruptionsHeld&) = delete;
  InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

 private:
  sigset_t before_{};
};

std::string writeReplacing(const std::string& name, std::string_view bytes, mode_t mode) {
  InterruptionsHeld held;
  std::string temporary = temporaryPattern(name);
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return reason(errno);
  int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (error == 0) error = writeAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), name.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error == 0 ? std::string() : reason(error);
}

// The file a symbolic link names, so that the file is replaced and the link kept.
std::string linkTarget(const std::string& name) {
  struct stat link {};
  if (::lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return name;
  char* resolved = ::realpath(name.c_str(), nullptr);
  if (resolved == nullptr) return name;
  std::string target(resolved);
  std::free(resolved);
  return target;
}

}  // namespace

std::string writeWholeOutput(const std::string& name, std::string_view bytes) {
  if (name == "-") {
    int error = writeAll(STDOUT_FILENO, bytes);
    return error == 0 ? std::string() : reason(error);
  }
  struct stat existing {};
  if (::stat(name.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) return writeDirectly(name, bytes);
    return writeReplacing(linkTarget(name), bytes, existing.st_mode & 07777);
  }
  if (errno != ENOENT) return reason(errno);
  return writeReplacing(name, bytes, newFileMode());
}

}  // namespace roofspan
