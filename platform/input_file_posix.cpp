/*
 * Serves an input in two passes: the first reads the source itself, and after restart() the second
 * reads the same regular file again or the copy that read() made of anything else. A failure in
 * any step is kept, and from then on read() and restart() refuse.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fd_device_posix.h"
#include "platform/file_placement_posix.h"
#include "platform/input_file.h"
#include "platform/own_files_posix.h"

namespace roofspan {

InputFile::InputFile(const std::string& name) {
  if (name == "-") {
    fd_ = STDIN_FILENO;
  } else {
    fd_ = aboveStandardHandles(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    ownsFd_ = fd_ >= 0;
  }
  struct stat status {};
  if (fd_ < 0 || ::fstat(fd_, &status) != 0) {
    failure_ = std::strerror(errno);
    return;
  }
  if (S_ISREG(status.st_mode)) {
    identity_ = identityOf(status);
    // Read again from where it was handed over, which need not be its start.
    start_ = ::lseek(fd_, 0, SEEK_CUR);
    if (start_ < 0) failure_ = std::strerror(errno);
    return;
  }
  keep_ = namelessTemporaryFile("roofspan-input");
  if (keep_ < 0)
    failure_ = std::string("cannot make a file to read it again: ") + std::strerror(errno);
}

InputFile::~InputFile() {
  // Standard input was not opened here, so it stays open.
  if (ownsFd_) closeOwn(fd_);
  closeOwn(keep_);
}

ReadResult InputFile::read(char* buffer, std::size_t size) {
  if (!failure_.empty()) return {0, true, false};
  for (;;) {
    const ssize_t got = ::read(again_ && keep_ >= 0 ? keep_ : fd_, buffer, size);
    if (got >= 0) {
      const auto count = static_cast<std::size_t>(got);
      // Copied before the caller gets the bytes, so the second pass lacks none the first handed
      // out.
      if (!again_ && keep_ >= 0 && FdOutputDevice(keep_).write(buffer, count).written != count) {
        failure_ = std::string("cannot keep it in a file to read it again: ") +
                   std::strerror(errno != 0 ? errno : ENOSPC);
        return {0, true, false};
      }
      return {count, false, false};
    }
    if (errno != EINTR) {
      failure_ = std::strerror(errno);
      return {0, true, false};
    }
  }
}

bool InputFile::restart() {
  if (!failure_.empty()) return false;
  // The copy holds only what was read so far, so the first pass must have reached the end.
  again_ = true;
  // A regular file handed over at offset 100 goes back to 100; the copy begins at 0.
  const long start = keep_ >= 0 ? 0 : start_;
  if (::lseek(keep_ >= 0 ? keep_ : fd_, start, SEEK_SET) == start) return true;
  failure_ = std::strerror(errno);
  return false;
}

}  // namespace roofspan
