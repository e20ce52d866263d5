#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

// A new file's mode, before the umask: read and write for all.
constexpr int kNewFileMode = 0666;

}  // namespace

PendingFile::PendingFile(std::string path, OutputDevice* errorOutput)
    : path_(std::move(path)), errorOutput_(errorOutput) {
  registerCancellable(*this);
}

PendingFile::PendingFile(std::string path, OutputDevice& errorOutput)
    : PendingFile(std::move(path), &errorOutput) {}

PendingFile::~PendingFile() {
  unregisterCancellable(*this);
  cancel();
}

bool PendingFile::open() {
  if (fd_ >= 0) return true;
  if (failed_) return false;
  if (path_ == "-") {
    fd_ = STDOUT_FILENO;
    ownsFd_ = false;
    return true;
  }
  struct stat existing {};
  if (::stat(path_.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) return openDirectly();
    return openTemporary(linkTarget(path_), static_cast<int>(existing.st_mode & 07777));
  }
  if (errno == ENOENT) return openTemporary(path_, -1);
  fail("cannot create the file " + path_, errno);
  return false;
}

// A device or a pipe: there is no temporary file to put in its place.
bool PendingFile::openDirectly() {
  InterruptionsHeld opening;
  fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd_ >= 0) return true;
  fail("cannot create the file " + path_, errno);
  return false;
}

// mode is the permissions of the file replaced, or -1 for a new file.
bool PendingFile::openTemporary(const std::string& target, int mode) {
  int error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = temporaryName(target, attempt);
    InterruptionsHeld creating;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0) {
      temporary_ = std::move(name);
      target_ = target;
      fd_ = fd;
      if (mode < 0 || ::fchmod(fd, static_cast<mode_t>(mode)) == 0) return true;
      error = errno;
      cancel();
      break;
    }
    error = errno;
    if (error != EEXIST) break;
  }
  fail("cannot create the file " + path_, error);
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
  bool replacing = !temporary_.empty();
  if (error == 0 && replacing && ::fsync(fd_) != 0) error = errno;
  {
    InterruptionsHeld closing;
    if (ownsFd_ && ::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error == 0 && replacing && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
      error = errno;
    }
    if (error == 0) temporary_.clear();  // in place: nothing left to cancel
  }
  if (error == 0) return status;
  cancel();
  fail("the file " + path_ + " is not written", error);
  return status == 0 ? 1 : status;
}

void PendingFile::cancel() noexcept {
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();  // keeps its storage: nothing is freed here
}

// Keeps the first failure, and tells it on the error output: what happened to the
// file, and why.
void PendingFile::fail(const std::string& what, int error) {
  failed_ = true;
  if (!failure_.empty()) return;
  failure_ = std::strerror(error);
  if (errorOutput_ == nullptr) return;
  std::string line = "PRN: " + what + ": " + failure_ + "\r\n";
  errorOutput_->write(line.data(), line.size());
}

}  // namespace roofspan
