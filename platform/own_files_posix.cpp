#include "platform/own_files_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/interruption.h"

namespace roofspan {

int aboveStandardHandles(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  // Under ulimit -n 3 no descriptor above 2 may exist: the kernel says EINVAL.
  int error = moved < 0 && errno == EINVAL ? EMFILE : errno;
  ::close(fd);
  errno = error;
  return moved;
}

void closeOwn(int& fd) noexcept {
  if (fd < 0) return;
  int error = errno;
  ::close(fd);
  errno = error;
  fd = -1;
}

int openToWrite(int at, const char* name, int flags) {
  for (;;) {
    if (pendingInterruption() != 0) {
      errno = EINTR;
      return -1;
    }
    int fd = ::openat(at, name, O_WRONLY | O_NOCTTY | O_CLOEXEC | flags);
    if (fd >= 0 || errno != EINTR) return aboveStandardHandles(fd);
  }
}

int namelessFileIn(int at, const char* path, int access, mode_t mode) {
  int fd = ::openat(at, path, O_TMPFILE | access | O_CLOEXEC, mode);
  // A kernel older than these files takes the flag for O_DIRECTORY alone, and refuses
  // to open the directory for writing.
  if (fd < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
  return aboveStandardHandles(fd);
}

std::string temporaryDirectory() {
  const char* set = std::getenv("TMPDIR");
  return set != nullptr && *set != '\0' ? set : "/tmp";
}

int namelessTemporaryFile(const char* prefix) {
  const std::string directory = temporaryDirectory();
  int fd = namelessFileIn(AT_FDCWD, directory.c_str(), O_RDWR, 0600);
  if (fd >= 0 || errno != EOPNOTSUPP) return fd;
  std::string name = directory + "/" + prefix + "-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return aboveStandardHandles(fd);
}

}  // namespace roofspan
