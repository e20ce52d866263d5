#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fd_device_posix.h"
#include "platform/pending_file.h"

namespace roofspan {
namespace {

// The temporary name: hidden in the same directory, so that the rename stays on one
// file system, with the process id and a counter for a name nobody else uses.
std::string temporaryName(const std::string& path, int attempt) {
  std::size_t slash = path.rfind('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." +
         std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
}

}  // namespace

PendingFile::PendingFile(std::string path, OutputDevice& errorOutput)
    : path_(std::move(path)), errorOutput_(errorOutput) {
  registerCancellable(*this);
}

PendingFile::~PendingFile() {
  unregisterCancellable(*this);
  cancel();
}

bool PendingFile::open() {
  if (fd_ >= 0) return true;
  if (failed_) return false;
  int error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = temporaryName(path_, attempt);
    InterruptionsHeld creating;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporary_ = std::move(name);
      fd_ = fd;
      return true;
    }
    error = errno;
    if (error != EEXIST) break;
  }
  failed_ = true;
  tell("cannot create the file " + path_, error);
  return false;
}

WriteResult PendingFile::write(const char* bytes, std::size_t size) {
  if (!open()) return {0, WriteFailure::AccessDenied};
  errno = 0;
  WriteResult result = FdOutputDevice(fd_).write(bytes, size);
  if (result.failure != WriteFailure::None && writeError_ == 0) {
    // A device that took nothing may have said nothing: then it is full.
    int error = errno;
    writeError_ = error != 0 ? error : result.failure == WriteFailure::NoSpace ? ENOSPC : EIO;
  }
  return result;
}

int PendingFile::finish(int status) {
  if (fd_ < 0) return failed_ && status == 0 ? 1 : status;
  int error = writeError_;
  if (error == 0 && ::fsync(fd_) != 0) error = errno;
  {
    InterruptionsHeld closing;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) error = errno;
    if (error == 0) temporary_.clear();  // in place: nothing left to cancel
  }
  if (error == 0) return status;
  cancel();
  failed_ = true;
  tell("the file " + path_ + " is not written", error);
  return status == 0 ? 1 : status;
}

void PendingFile::cancel() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();  // keeps its storage: nothing is freed here
}

// One line on the error output: what happened to the file, and why.
void PendingFile::tell(const std::string& what, int error) {
  std::string line = "PRN: " + what + ": " + std::strerror(error) + "\r\n";
  errorOutput_.write(line.data(), line.size());
}

}  // namespace roofspan
