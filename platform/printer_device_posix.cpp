#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/printer_device.h"

namespace roofspan {
namespace {

bool openForWriting(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

int number(std::string_view text) {
  int value = -1;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// make's jobserver as a recipe inherits it: --jobserver-auth=R,W (--jobserver-fds=R,W
// before make 4.2) names the two ends of its token pipe, --jobserver-auth=fifo:PATH a
// named pipe. A token written to or read from there changes how many jobs make runs.
bool isJobserver(int fd, const struct stat& open, std::string_view value) {
  if (value.starts_with("fifo:")) {
    struct stat named {};
    const std::string path(value.substr(5));
    return ::stat(path.c_str(), &named) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
  }
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) return false;
  return number(value.substr(0, comma)) == fd || number(value.substr(comma + 1)) == fd;
}

// Only a pipe or a FIFO can be make's: a recipe that puts a file there (4> report.prn)
// still finds the descriptor named in the MAKEFLAGS it inherits.
bool handedToMake(int fd) {
  const char* flags = std::getenv("MAKEFLAGS");
  struct stat open {};
  if (flags == nullptr || ::fstat(fd, &open) != 0 || !S_ISFIFO(open.st_mode)) return false;
  std::string_view words(flags);
  while (!words.empty()) {
    const std::size_t end = words.find(' ');
    std::string_view word = words.substr(0, end);
    words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
    for (std::string_view option : {"--jobserver-auth=", "--jobserver-fds="}) {
      if (word.starts_with(option) && isJobserver(fd, open, word.substr(option.size()))) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool standardPrinterUsable() {
  return openForWriting(kStandardPrinterHandle) && !handedToMake(kStandardPrinterHandle);
}

}  // namespace roofspan
