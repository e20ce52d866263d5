/*
 * Reads a named file or standard input into memory in blocks until the end, reporting a failure as
 * text.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/input_file.h"

namespace roofspan {

InputContents readWholeInput(const std::string& name) {
  InputContents contents;
  const bool standardInput = name == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    contents.failure = std::strerror(errno);
    return contents;
  }
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got > 0) {
      contents.bytes.append(block, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      // The bytes read before the failure stay in contents, so an empty failure is what tells a
      // complete read.
      contents.failure = std::strerror(errno);
      break;
    }
  }
  if (!standardInput) ::close(fd);
  return contents;
}

}  // namespace roofspan
