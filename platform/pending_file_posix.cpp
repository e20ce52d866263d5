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

struct PendingFile::Descriptor {
  explicit Descriptor(int fd) : fd(fd), device(fd) {}
  int fd;
  FdOutputDevice device;
};

PendingFile::PendingFile(std::string path, OutputDevice& errorOutput)
    : path_(std::move(path)), errorOutput_(errorOutput) {}

PendingFile::~PendingFile() { cancel(); }

bool PendingFile::open() {
  if (file_ != nullptr) return true;
  if (failed_) return false;
  int error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = temporaryName(path_, attempt);
    int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file_ = std::make_unique<Descriptor>(fd);
      return true;
    }
    error = errno;
    if (error != EEXIST) break;
  }
  failed_ = true;
  tell("cannot create the file " + path_, error);
  temporary_.clear();
  return false;
}

WriteResult PendingFile::write(const char* bytes, std::size_t size) {
  if (!open()) return {0, WriteFailure::AccessDenied};
  WriteResult result = file_->device.write(bytes, size);
  if (result.failure != WriteFailure::None && writeError_ == 0) {
    // A full device may have said nothing; any other failure left its error behind.
    int error = errno;
    bool full = error == ENOSPC || error == EDQUOT;
    writeError_ = result.failure == WriteFailure::NoSpace && !full ? ENOSPC : error;
  }
  return result;
}

int PendingFile::finish(int status) {
  if (file_ == nullptr) return failed_ && status == 0 ? 1 : status;
  int error = writeError_;
  if (error == 0 && ::fsync(file_->fd) != 0) error = errno;
  if (::close(file_->fd) != 0 && error == 0) error = errno;
  file_.reset();
  if (error == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) error = errno;
  if (error == 0) {
    temporary_.clear();
    return status;
  }
  cancel();
  failed_ = true;
  tell("the file " + path_ + " is not written", error);
  return status == 0 ? 1 : status;
}

void PendingFile::cancel() {
  if (file_ != nullptr) ::close(file_->fd);
  file_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

// One line on the error output: what happened to the file, and why.
void PendingFile::tell(const std::string& what, int error) {
  std::string line = "PRN: " + what + ": " + std::strerror(error) + "\r\n";
  errorOutput_.write(line.data(), line.size());
}

}  // namespace roofspan
