#include "platform/fd_device_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/interruption.h"
#include "platform/message_text.h"
#include "platform/terminal_display.h"
#include "platform/text_codec.h"

namespace roofspan {
namespace {

// EBADF on a descriptor that is open, but not for writing, is the read-only handle
// of the original platform; on a closed descriptor it is just a failure.
bool openReadOnly(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) == O_RDONLY;
}

WriteFailure classify(int fd, int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file-size limit, with SIGXFSZ ignored
      return WriteFailure::NoSpace;
    case EACCES:
    case EPERM:
      return WriteFailure::AccessDenied;
    case EBADF:
      return openReadOnly(fd) ? WriteFailure::AccessDenied : WriteFailure::Other;
    default:
      return WriteFailure::Other;
  }
}

// Waits until a non-blocking descriptor is ready, or, when interruptible, an
// interruption ends the wait; other descriptors return at once. The caller looks at the
// interruption.
void waitFor(int fd, short events, bool interruptible = true) {
  pollfd entry{fd, events, 0};
  while ((!interruptible || pendingInterruption() == 0) && ::poll(&entry, 1, -1) < 0 &&
         errno == EINTR) {
  }
}

// A read of the descriptor, waiting as long as it takes: -1 with errno EINTR when an
// interruption ended the wait, or came before it.
ssize_t readRetrying(int fd, char* buffer, std::size_t size) {
  for (;;) {
    if (pendingInterruption() != 0) {
      errno = EINTR;
      return -1;
    }
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return n;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      waitFor(fd, POLLIN);
    } else if (errno != EINTR) {
      return n;
    }
  }
}

ReadResult readOutcome(ssize_t n) {
  if (n >= 0) return {static_cast<std::size_t>(n), false};
  const bool interrupted = errno == EINTR;
  return {0, !interrupted, interrupted};
}

// A write that waits for someone else, which an interruption may end: to anything but a
// regular file (a pipe, a FIFO, a socket, a terminal, a device). A regular file takes
// its bytes at once, and a print job's pages are never lost to an interruption there.
bool writeCanWait(int fd) {
  struct stat status;
  return ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode);
}

// Reads and drops the rest of an over-long typed line.
void dropRestOfLine(int fd) {
  char rest[4096];
  ssize_t more;
  do {
    more = readRetrying(fd, rest, sizeof rest);
  } while (more > 0 && rest[more - 1] != '\n');
}

}  // namespace

WriteResult FdOutputDevice::write(const char* bytes, std::size_t size) {
  if (cut_ == Cut::Unknown) cut_ = writeCanWait(fd_) ? Cut::Yes : Cut::No;
  std::size_t done = 0;
  while (done < size) {
    if (cut_ == Cut::Yes && pendingInterruption() != 0) {
      return {done, WriteFailure::Interrupted};
    }
    ssize_t n = ::write(fd_, bytes + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0) {
      return failed(done, 0);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      waitFor(fd_, POLLOUT, cut_ == Cut::Yes);
    } else if (errno != EINTR) {
      return failed(done, errno);
    }
  }
  return {done, WriteFailure::None};
}

// Tells the failure once and classifies it; error 0 is a write that took nothing.
WriteResult FdOutputDevice::failed(std::size_t done, int error) {
  WriteFailure failure = error == 0 ? WriteFailure::NoSpace : classify(fd_, error);
  if (errorOutput_ != nullptr && !told_) {
    told_ = true;
    const std::string line =
        messageLine(cannotWrite_ + ": " +
                        (error == 0 ? std::string("nothing was written") : std::strerror(error)),
                    "\r\n");
    errorOutput_->write(line.data(), line.size());
  }
  return {done, failure};
}

ReadResult FdInputDevice::read(char* buffer, std::size_t size) {
  if (terminal_) return readTerminalLine(buffer, size, false);
  return readOutcome(readRetrying(fd_, buffer, size));
}

ReadResult FdInputDevice::readCommandLine(char* buffer, std::size_t capacity, std::size_t limit) {
  // A Shift-JIS terminal types what the interpreter's console took: the console's line.
  if (terminal_ && typed_ != Charset::ShiftJis) return readTerminalLine(buffer, capacity, true);
  return read(buffer, limit < capacity ? limit : capacity);
}

// A terminal in canonical mode hands over one line ending in LF; it becomes the line
// the original console's line input delivered, or with asTyped the line as typed, cut
// at a whole character. What does not fit the request is dropped, as a line input of
// that size would not have taken it.
ReadResult FdInputDevice::readTerminalLine(char* buffer, std::size_t size, bool asTyped) {
  char line[4096];
  ssize_t n = readRetrying(fd_, line, sizeof line);
  if (n < 0) return readOutcome(n);
  std::size_t length = static_cast<std::size_t>(n);
  if (length == sizeof line && line[length - 1] != '\n') dropRestOfLine(fd_);
  std::string_view typed(line, length);
  std::string converted = asTyped
                              ? std::string(typed.substr(0, wholeCharacters(typed_, typed, size)))
                              : consoleLineOf(typed, typed_);
  std::size_t count = converted.size() < size ? converted.size() : size;
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): bytes of a line, not a C string.
  std::memcpy(buffer, converted.data(), count);
  return {count, false};
}

bool isCharacterDevice(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode);
}

bool isRegularFile(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace roofspan
