#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/fd_device_posix.h"
#include "platform/file_destination_posix.h"
#include "platform/message_text.h"
#include "platform/own_files_posix.h"
#include "platform/pending_file.h"

namespace roofspan {
namespace {

// A new file's mode, before the umask: read and write for all.
constexpr mode_t kNewFileMode = 0666;
// A file that replaces another is made for its owner alone until it has the other's
// owner and permissions.
constexpr mode_t kReplacingMode = 0600;

// The names a file without one is given for a moment: hidden, in the same directory so
// that the rename stays on one file system, and short, so that a name as long as the
// system allows has room beside it.
constexpr std::size_t kShortNameSize = 11;  // ".rs" and 8 random characters

void shortName(char (&name)[16]) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kShortNameSize - 3] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != sizeof random) {
    // Without the kernel's randomness the names are still unique enough: a taken one is
    // refused by O_EXCL or by link(), and another is tried.
    static unsigned seed = static_cast<unsigned>(::getpid());
    for (unsigned char& c : random) {
      seed = seed * 1103515245U + 12345U;
      c = static_cast<unsigned char>(seed >> 16);
    }
  }
  std::memcpy(name, ".rs", 3);
  for (std::size_t i = 0; i < sizeof random; ++i) name[3 + i] = kLetters[random[i] % 62];
  name[kShortNameSize] = '\0';
}

// How many times a name is drawn before the directory is taken to refuse them all.
constexpr int kNameAttempts = 100;

// The replaced file's owner and group, as `>` keeps them by keeping the file: where
// this process may set them (root may; anyone may keep the group of a file they own
// if they are in it; otherwise the new file is the caller's). Its permissions follow,
// set-user-ID and set-group-ID never: the file is new content nobody vetted.
bool keepAttributes(int fd, const struct stat& replaced) {
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
    errno = 0;  // not this process's to give: the new file keeps its own
  }
  return ::fchmod(fd, replaced.st_mode & 01777) == 0;
}

// The path by which a file without a name is linked into a directory; it is there for
// any process, where linkat(AT_EMPTY_PATH) needs a privilege on many kernels.
std::string ownFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool noRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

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
    direct_ = true;
    return true;
  }
  destination_ = std::make_unique<FileDestination>(path_);
  switch (destination_->kind()) {
    case FileDestination::Kind::Refused: {
      const Refusal& refusal = destination_->refusal();
      fail("cannot create the file " + shownName(path_), refusal.error, refusal.reason);
      return false;
    }
    case FileDestination::Kind::Direct: {
      InterruptionsHeld opening;
      fd_ = destination_->takeDevice();
      direct_ = true;
      return true;
    }
    case FileDestination::Kind::New:
    case FileDestination::Kind::Replaced:
      break;
  }
  return makeFile();
}

// The new file, without a name where the file system has such files (nothing is left
// of it then, however the program ends), else under a short one that cancel() removes.
bool PendingFile::makeFile() {
  const bool replacing = destination_->kind() == FileDestination::Kind::Replaced;
  const mode_t mode = replacing ? kReplacingMode : kNewFileMode;
  InterruptionsHeld creating;
  directory_ = destination_->directory();
  int fd = namelessFileIn(directory_, ".", O_WRONLY, mode);
  struct stat linkable {};
  if (fd >= 0 && ::stat(ownFdPath(fd).c_str(), &linkable) != 0) {
    closeOwn(fd);  // no /proc: it could not be given its name at the end
    errno = EOPNOTSUPP;
  }
  if (fd < 0 && errno == EOPNOTSUPP) fd = makeShortNamed(mode);
  if (fd < 0) {
    fail("cannot create the file " + shownName(path_), errno);
    return false;
  }
  fd_ = fd;
  if (!replacing || keepAttributes(fd, destination_->replaced())) return true;
  int error = errno;
  cancel();
  fail("cannot create the file " + shownName(path_), error);
  return false;
}

// The new file under a short name drawn until one is free; -1 with errno on failure.
int PendingFile::makeShortNamed(mode_t mode) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    shortName(temporary_);
    int fd = aboveStandardHandles(::openat(
        directory_, temporary_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd >= 0) return fd;
    temporary_[0] = '\0';  // not ours to remove
    if (errno != EEXIST) return -1;
  }
  return -1;
}

WriteResult PendingFile::write(const char* bytes, std::size_t size) {
  if (!open()) {
    return {0, lostBy_ == EINTR  ? WriteFailure::Interrupted
               : noRoom(lostBy_) ? WriteFailure::NoSpace
                                 : WriteFailure::AccessDenied};
  }
  // What an interruption cut short stays short: the rest never waits for that reader.
  if (writeError_ == EINTR) return {0, WriteFailure::AccessDenied};
  errno = 0;
  WriteResult result = FdOutputDevice(fd_).write(bytes, size);
  written_ += result.written;
  if (result.failure == WriteFailure::Interrupted) {
    writeError_ = EINTR;
    failed_ = true;
  } else if (result.failure != WriteFailure::None && writeError_ == 0) {
    // A device that took nothing may have said nothing: then it is full.
    int error = errno;
    writeError_ = error != 0 ? error : result.failure == WriteFailure::NoSpace ? ENOSPC : EIO;
    // Told now, before whatever report the lost bytes lead to.
    fail("the file " + shownName(path_) + " is not written", writeError_);
  }
  return result;
}

int PendingFile::finish(int status) {
  if (fd_ < 0) return failed_ && status == 0 ? 1 : status;
  int error = writeError_;
  const bool named =
      destination_ != nullptr && destination_->kind() != FileDestination::Kind::Direct;
  if (error == 0 && named && ::fsync(fd_) != 0) error = errno;
  if (error == 0 && named) error = placeFile();
  {
    InterruptionsHeld closing;
    if (ownsFd_ && ::close(fd_) != 0 && error == 0 && !named) error = errno;
    fd_ = -1;
  }
  if (error == 0) {
    destination_.reset();
    directory_ = -1;
    return status;
  }
  cancel();
  fail("the file " + shownName(path_) + " is not written", error);
  return status == 0 ? 1 : status;
}

bool PendingFile::ranOutOfRoom() const { return failed_ && noRoom(lostBy_); }

// Gives the finished file its name: a rename over whatever the name holds, which never
// writes into another file, or for a new file without a name a link, which fails when
// the name has been taken meanwhile. 0, or the error.
int PendingFile::placeFile() {
  InterruptionsHeld placing;
  const char* name = destination_->name().c_str();
  if (temporary_[0] == '\0') {
    if (destination_->kind() == FileDestination::Kind::New &&
        ::linkat(AT_FDCWD, ownFdPath(fd_).c_str(), directory_, name, AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    if (destination_->kind() == FileDestination::Kind::New && errno != EEXIST) return errno;
    // linkat() cannot replace a name: the file gets a short one first.
    int error = nameNameless();
    if (error != 0) return error;
  }
  if (::renameat(directory_, temporary_, directory_, name) != 0) return errno;
  temporary_[0] = '\0';  // in place: nothing left to remove
  return 0;
}

// Links the file without a name under a short name of its own; 0, or the error.
int PendingFile::nameNameless() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    shortName(temporary_);
    if (::linkat(AT_FDCWD, ownFdPath(fd_).c_str(), directory_, temporary_, AT_SYMLINK_FOLLOW) ==
        0) {
      return 0;
    }
    int error = errno;
    temporary_[0] = '\0';
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

void PendingFile::cancel() noexcept {
  if (ownsFd_) closeOwn(fd_);
  fd_ = -1;
  if (temporary_[0] != '\0' && directory_ >= 0) ::unlinkat(directory_, temporary_, 0);
  temporary_[0] = '\0';
}

// Keeps the first failure, and tells it on the error output: what happened to the
// file, and why.
void PendingFile::fail(const std::string& what, int error, const char* reason) {
  failed_ = true;
  if (!failure_.empty()) return;
  lostBy_ = error;
  failure_ = Refusal{error, reason}.text();
  // An interruption that ended a wait for the file is told with the end of the run.
  if (errorOutput_ == nullptr || error == EINTR) return;
  const std::string line = messageLine("PRN: " + what + ": " + failure_, "\r\n");
  errorOutput_->write(line.data(), line.size());
}

}  // namespace roofspan
