#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fd_device_posix.h"
#include "platform/file_batch.h"
#include "platform/message_text.h"

namespace roofspan {
namespace {

// A new file's mode, before the umask: read and write for all.
constexpr mode_t kNewFileMode = 0666;

// Writes every file of the directory's file system out to the disk at once: for many
// small files one call instead of one fsync each, which waits for the disk every time.
int syncFileSystem(int directoryFd) {
#ifdef __linux__
  return ::syncfs(directoryFd);
#else
  ::sync();
  static_cast<void>(directoryFd);
  return 0;
#endif
}

}  // namespace

FileBatch::FileBatch(std::string directory) : directory_(std::move(directory)) {
  registerCancellable(*this);
}

FileBatch::~FileBatch() {
  unregisterCancellable(*this);
  cancel();
  if (directoryFd_ >= 0) ::close(directoryFd_);
}

bool FileBatch::open() {
  if (directoryFd_ >= 0) return true;
  directoryFd_ = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd_ >= 0) return true;
  return fail("cannot open the directory " + shownName(directory_), errno);
}

OutputDevice* FileBatch::add(const std::string& name) {
  if (!failure_.empty() || !open() || !closeCurrent()) return nullptr;
  const std::string shown = shownName(directory_ + "/" + name);
  struct stat existing {};
  int mode = -1;
  if (::fstatat(directoryFd_, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      return fail("cannot replace " + shown + ", which is not a regular file", 0), nullptr;
    }
    mode = static_cast<int>(existing.st_mode & 07777);
  } else if (errno != ENOENT) {
    return fail("cannot create the file " + shown, errno), nullptr;
  }
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    std::string temporary =
        "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
    InterruptionsHeld creating;
    const int fd = ::openat(directoryFd_, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd < 0) {
      error = errno;
      continue;
    }
    entries_.push_back({std::move(temporary), name});
    fd_ = fd;
    if (mode >= 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
      return fail("cannot create the file " + shown, errno), nullptr;
    }
    return &device_;
  }
  return fail("cannot create the file " + shown, error), nullptr;
}

WriteResult FileBatch::Device::write(const char* bytes, std::size_t size) {
  if (batch_.fd_ < 0) return {0, WriteFailure::Other};
  errno = 0;
  WriteResult result = FdOutputDevice(batch_.fd_).write(bytes, size);
  if (result.failure != WriteFailure::None) {
    // A device that took nothing may have said nothing: then it is full.
    const int error = errno != 0 ? errno : result.failure == WriteFailure::NoSpace ? ENOSPC : EIO;
    batch_.fail(
        "cannot write the file " + shownName(batch_.directory_ + "/" + batch_.entries_.back().name),
        error);
  }
  return result;
}

bool FileBatch::closeCurrent() {
  if (fd_ < 0) return true;
  InterruptionsHeld closing;
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed == 0) return true;
  return fail("cannot write the file " + shownName(directory_ + "/" + entries_.back().name), errno);
}

bool FileBatch::commit() {
  if (!failure_.empty() || !closeCurrent()) return false;
  if (settled_ == entries_.size()) return true;
  if (syncFileSystem(directoryFd_) != 0)
    return fail("cannot write the files in " + shownName(directory_), errno);
  while (settled_ < entries_.size()) {
    const Entry& entry = entries_[settled_];
    InterruptionsHeld renaming;
    if (::renameat(directoryFd_, entry.temporary.c_str(), directoryFd_, entry.name.c_str()) != 0) {
      return fail("cannot put the file " + shownName(directory_ + "/" + entry.name) + " in place",
                  errno);
    }
    ++settled_;
  }
  // The renames themselves on the disk.
  if (::fsync(directoryFd_) != 0)
    return fail("cannot write the directory " + shownName(directory_), errno);
  return true;
}

void FileBatch::cancel() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Nothing is freed here: an interruption may have come in the middle of malloc.
  for (; settled_ < entries_.size(); ++settled_) {
    ::unlinkat(directoryFd_, entries_[settled_].temporary.c_str(), 0);
  }
}

bool FileBatch::fail(const std::string& what, int error) {
  if (failure_.empty()) failure_ = error == 0 ? what : what + ": " + std::strerror(error);
  cancel();
  return false;
}

}  // namespace roofspan
