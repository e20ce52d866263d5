#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/fd_device_posix.h"
#include "platform/file_destination_posix.h"
#include "platform/file_placement_posix.h"
#include "platform/message_text.h"
#include "platform/own_files_posix.h"
#include "platform/pending_file.h"

namespace roofspan {
namespace {

bool noRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

}  // namespace

PendingFile::PendingFile(std::string path, OutputDevice* errorOutput)
    : path_(std::move(path)), errorOutput_(errorOutput) {
  registerCancellable(*this);
}

PendingFile::PendingFile(std::string path, OutputDevice& errorOutput)
    : PendingFile(std::move(path), &errorOutput) {}

// Cancelled before it is unregistered: a second interruption in between would end the
// program without removing a short-named file.
PendingFile::~PendingFile() {
  cancel();
  unregisterCancellable(*this);
}

bool PendingFile::open() {
  if (fd_ >= 0) return true;
  if (failed_) return false;
  if (path_ == "-") {
    struct stat output {};
    if (::fstat(STDOUT_FILENO, &output) == 0 && S_ISREG(output.st_mode) &&
        isAnInput(identityOf(output))) {
      fail("cannot write standard output", 0, kIsAnInput);
      return false;
    }
    fd_ = STDOUT_FILENO;
    ownsFd_ = false;
    direct_ = true;
    return true;
  }
  destination_ = std::make_unique<FileDestination>(path_);
  if (destination_->kind() == FileDestination::Kind::Replaced &&
      isAnInput(identityOf(destination_->replaced()))) {
    fail("cannot create the file " + shownName(path_), 0, kIsAnInput);
    return false;
  }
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
  if (fd >= 0 && !namelessFilesLinkable(fd)) {
    closeOwn(fd);  // no /proc: it could not be given its name at the end
    errno = EOPNOTSUPP;
  }
  if (fd < 0 && errno == EOPNOTSUPP) fd = makeShortNamedFile(directory_, mode, temporary_);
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

bool PendingFile::isAnInput(const FileIdentity& file) const {
  for (const FileIdentity& input : inputs_) {
    if (input.sameFile(file)) return true;
  }
  return false;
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
    if (destination_->kind() == FileDestination::Kind::New) {
      const int error = linkNameless(fd_, directory_, name);
      if (error != EEXIST) return error;
    }
    // linkat() cannot replace a name: the file gets a short one first.
    int error = linkNamelessShortNamed(fd_, directory_, temporary_);
    if (error != 0) return error;
  }
  if (::renameat(directory_, temporary_, directory_, name) != 0) return errno;
  temporary_[0] = '\0';  // in place: nothing left to remove
  return 0;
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
