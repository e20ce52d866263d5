#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/own_files_posix.h"
#include "platform/scratch_file.h"

namespace roofspan {

ScratchFile::ScratchFile() : fd_(namelessTemporaryFile("roofspan-scratch")) {
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return;
  }
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

ScratchFile::~ScratchFile() { closeOwn(fd_); }

std::string ScratchFile::directory() { return temporaryDirectory(); }

WriteFailure ScratchFile::copyTo(OutputDevice& out) {
  if (fd_ < 0) return WriteFailure::Other;
  // The library wrote through a descriptor of its own: this one's offset is still 0,
  // and pread does not depend on it anyway.
  std::vector<char> block(std::size_t{256} * 1024);
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd_, block.data(), block.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = std::strerror(errno);
      return WriteFailure::Other;
    }
    if (got == 0) return WriteFailure::None;
    const WriteResult put = out.write(block.data(), static_cast<std::size_t>(got));
    if (put.written != static_cast<std::size_t>(got)) {
      return put.failure == WriteFailure::None ? WriteFailure::Other : put.failure;
    }
    at += got;
  }
}

}  // namespace roofspan
