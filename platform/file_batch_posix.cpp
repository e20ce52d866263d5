#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fd_device_posix.h"
#include "platform/file_batch.h"
#include "platform/file_placement_posix.h"
#include "platform/message_text.h"
#include "platform/own_files_posix.h"
#include "platform/path_lookup_posix.h"

namespace roofspan {
namespace {

constexpr const char* kChanged = "Changed by another program while the files were written";

// The descriptors left to the rest of the program (the drawing module, its fonts) while
// files without a name are kept open until their names are given.
constexpr rlim_t kDescriptorsLeft = 256;

// How many files may be kept open without a name: the open-file limit, raised as far as
// it may be, less what the rest of the program needs. Beyond that a finished file is
// given a short name, as where the file system has no nameless files.
std::size_t namelessAllowed() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur < limit.rlim_max) {
    const struct rlimit raised = {limit.rlim_max, limit.rlim_max};
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur > kDescriptorsLeft ? limit.rlim_cur - kDescriptorsLeft : 0;
}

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

// The file the name holds now, not following a link.
FileIdentity identityAt(int directory, const char* name) {
  struct stat status {};
  if (::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return identityOf(status);
}

// A file system without hard links (vfat) refuses them with one of these.
bool noHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP; }

}  // namespace

std::string FileBatch::shown(const Entry& entry) const {
  return shownName(directory_ + "/" + entry.name);
}

FileBatch::FileBatch(std::string directory) : directory_(std::move(directory)) {
  registerCancellable(*this);
}

// Cancelled before it is unregistered: a second interruption in between would end the
// program without removing the short-named files.
FileBatch::~FileBatch() {
  cancel();
  unregisterCancellable(*this);
  closeOwn(directoryFd_);
}

bool FileBatch::open() {
  if (directoryFd_ >= 0) return true;
  if (!failure_.empty()) return false;
  Refusal refusal;
  int path = openDirectoryPath(AT_FDCWD, directory_, refusal);
  if (path < 0)
    return fail("cannot open the directory " + shownName(directory_), refusal.error,
                refusal.reason);
  // The directory found, opened for reading: syncfs() and fsync() take no O_PATH one.
  directoryFd_ = aboveStandardHandles(::openat(path, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const int error = errno;
  closeOwn(path);
  if (directoryFd_ < 0) return fail("cannot open the directory " + shownName(directory_), error);
  namelessLeft_ = namelessAllowed();
  return true;
}

OutputDevice* FileBatch::add(const std::string& name) {
  if (!failure_.empty() || !open() || !closeCurrent()) return nullptr;
  Entry entry;
  entry.name = name;
  const std::string shown = shownName(directory_ + "/" + name);
  struct stat replaced {};
  int existing =
      aboveStandardHandles(::openat(directoryFd_, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (existing < 0 && errno != ENOENT)
    return fail("cannot create the file " + shown, errno), nullptr;
  if (existing >= 0) {
    int error = ::fstat(existing, &replaced) == 0 ? 0 : errno;
    const char* reason = nullptr;
    if (error == 0 && !S_ISREG(replaced.st_mode)) {
      closeOwn(existing);
      return fail("cannot replace " + shown + ", which is not a regular file", 0), nullptr;
    }
    for (const FileIdentity& input : inputs_) {
      if (error == 0 && input.sameFile(identityOf(replaced))) reason = kIsAnInput;
    }
    if (error == 0 && reason == nullptr)
      error = replacementRefused(directoryFd_, existing, replaced);
    closeOwn(existing);
    if (error != 0 || reason != nullptr) {
      return fail("cannot create the file " + shown, error, reason), nullptr;
    }
    entry.replaces = true;
    entry.replaced = identityOf(replaced);
  }
  // Room for the entry before its file is made: running out of memory then would leave
  // a file that cancel() does not know.
  if (entries_.size() == entries_.capacity()) entries_.reserve(2 * entries_.size() + 16);
  InterruptionsHeld creating;
  if (int error = makeFile(entry); error != 0) {
    return fail("cannot create the file " + shown, error), nullptr;
  }
  if (entry.replaces && !keepAttributes(entry.fd, replaced)) {
    const int error = errno;
    entries_.push_back(std::move(entry));
    return fail("cannot create the file " + shown, error), nullptr;
  }
  entries_.push_back(std::move(entry));
  current_ = true;
  return &device_;
}

// The entry's new file, without a name where the file system has such files, else
// under a short one; 0 or the error. Called with interruptions held: the file is in
// entries_ before cancel() can look.
int FileBatch::makeFile(Entry& entry) {
  const mode_t mode = entry.replaces ? kReplacingMode : kNewFileMode;
  int fd = -1;
  if (!namelessRefused_) {
    fd = namelessFileIn(directoryFd_, ".", O_WRONLY, mode);
    if (fd >= 0 && !namelessFilesLinkable(fd)) {
      closeOwn(fd);  // no /proc: it could not be given its name at the end
      errno = EOPNOTSUPP;
    }
    if (fd < 0 && errno != EOPNOTSUPP) return errno;
    namelessRefused_ = fd < 0;
  }
  if (fd < 0) fd = makeShortNamedFile(directoryFd_, mode, entry.temporary);
  if (fd < 0) return errno;
  struct stat made {};
  if (::fstat(fd, &made) == 0) entry.made = identityOf(made);
  entry.fd = fd;
  return 0;
}

WriteResult FileBatch::Device::write(const char* bytes, std::size_t size) {
  if (!batch_.current_) return {0, WriteFailure::Other};
  errno = 0;
  Entry& entry = batch_.entries_.back();
  WriteResult result = FdOutputDevice(entry.fd).write(bytes, size);
  if (result.failure != WriteFailure::None) {
    // A device that took nothing may have said nothing: then it is full.
    const int error = errno != 0 ? errno : result.failure == WriteFailure::NoSpace ? ENOSPC : EIO;
    batch_.fail("cannot write the file " + batch_.shown(entry), error);
  }
  return result;
}

// Ends the file being written: a file without a name stays open until commit() while
// the descriptors allow; any other is closed, a nameless one given a short name first.
bool FileBatch::closeCurrent() {
  if (!current_) return true;
  InterruptionsHeld closing;
  current_ = false;
  Entry& entry = entries_.back();
  if (entry.temporary[0] == '\0') {
    if (namelessLeft_ > 0) {
      --namelessLeft_;
      return true;
    }
    if (int error = linkNamelessShortNamed(entry.fd, directoryFd_, entry.temporary); error != 0) {
      return fail("cannot write the file " + shown(entry), error);
    }
  }
  const int closed = ::close(entry.fd);
  entry.fd = -1;
  if (closed == 0) return true;
  return fail("cannot write the file " + shown(entry), errno);
}

bool FileBatch::commit() {
  if (!failure_.empty() || !closeCurrent()) return false;
  if (entries_.empty() || entries_.back().placed) return true;
  // Every file's data on the disk before the first is named: after a crash a name holds
  // a whole new file or what it held before.
  if (syncFileSystem(directoryFd_) != 0) {
    return fail("cannot write the files in " + shownName(directory_), errno);
  }
  {
    InterruptionsHeld placing;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const int error = place(entries_[i]);
      if (error == 0) continue;
      std::string what = "cannot put the file " + shown(entries_[i]) + " in place";
      std::vector<std::string> left = putBack(i);
      if (!left.empty()) {
        what += ": " + (error > 0 ? std::string(std::strerror(error)) : kChanged) + "; ";
        for (std::size_t k = 0; k < left.size(); ++k) what += (k == 0 ? "" : ", ") + left[k];
        return fail(what + (left.size() == 1 ? " is" : " are") + " in place all the same", 0);
      }
      return fail(what, error > 0 ? error : 0, error > 0 ? nullptr : kChanged);
    }
  }
  dropKept();
  // The names, and the replaced files gone, on the disk.
  if (::fsync(directoryFd_) != 0) {
    return fail("cannot write the directory " + shownName(directory_), errno);
  }
  return true;
}

// Gives the entry its name: 0, the error, or -1 when the name no longer holds what it
// held when the file was made.
int FileBatch::place(Entry& entry) {
  if (!entry.replaces) return placeNew(entry);
  const int kept = keepReplaced(entry);
  if (kept == ENOENT) {
    entry.replaces = false;  // gone meanwhile: the name is free again
    return placeNew(entry);
  }
  if (kept != 0) return kept;
  int error = 0;
  if (entry.temporary[0] == '\0')
    error = linkNamelessShortNamed(entry.fd, directoryFd_, entry.temporary);
  if (error == 0 &&
      ::renameat(directoryFd_, entry.temporary, directoryFd_, entry.name.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    // The name keeps the file it held: only its second name goes.
    ::unlinkat(directoryFd_, entry.kept, 0);
    entry.kept[0] = '\0';
    return error;
  }
  entry.temporary[0] = '\0';
  entry.placed = true;
  return 0;
}

// A name that was free when the file was made: a link, which never replaces what may
// have come there meanwhile.
int FileBatch::placeNew(Entry& entry) {
  const char* name = entry.name.c_str();
  int error = 0;
  if (entry.temporary[0] == '\0') {
    error = linkNameless(entry.fd, directoryFd_, name);
  } else if (::linkat(directoryFd_, entry.temporary, directoryFd_, name, 0) == 0) {
    ::unlinkat(directoryFd_, entry.temporary, 0);
  } else if (error = errno; noHardLinks(error)) {
    error = ::renameat2(directoryFd_, entry.temporary, directoryFd_, name, RENAME_NOREPLACE) == 0
                ? 0
                : errno;
  }
  if (error == EEXIST) return -1;
  if (error != 0) return error;
  entry.temporary[0] = '\0';
  entry.placed = true;
  return 0;
}

// Keeps the file the entry replaces under a short name of its own until every file is
// in place, so that it can be put back: a second link, or, where the file system has
// none, the file moved aside. 0, the error, or -1 when it is not the file the name held
// when the new one was made.
int FileBatch::keepReplaced(Entry& entry) {
  const char* name = entry.name.c_str();
  bool moved = false;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    drawShortName(entry.kept);
    error = ::linkat(directoryFd_, name, directoryFd_, entry.kept, 0) == 0 ? 0 : errno;
    if (noHardLinks(error)) {
      moved = true;
      error = ::renameat2(directoryFd_, name, directoryFd_, entry.kept, RENAME_NOREPLACE) == 0
                  ? 0
                  : errno;
    }
  }
  if (error != 0) {
    entry.kept[0] = '\0';
    return error;
  }
  if (entry.replaced.sameFile(identityAt(directoryFd_, entry.kept))) return 0;
  if (moved) {
    ::renameat2(directoryFd_, entry.kept, directoryFd_, name, RENAME_NOREPLACE);
  } else {
    ::unlinkat(directoryFd_, entry.kept, 0);
  }
  entry.kept[0] = '\0';
  return -1;
}

// Takes the names of the first placed entries back, the last first: a replaced file
// back at its name, a new file's name removed. The paths it could not take back.
std::vector<std::string> FileBatch::putBack(std::size_t placed) {
  std::vector<std::string> left;
  for (std::size_t i = placed; i-- > 0;) {
    Entry& entry = entries_[i];
    const char* name = entry.name.c_str();
    bool back = false;
    if (entry.replaces) {
      back = ::renameat(directoryFd_, entry.kept, directoryFd_, name) == 0;
      if (back) entry.kept[0] = '\0';
    } else {
      back = entry.made.sameFile(identityAt(directoryFd_, name)) &&
             ::unlinkat(directoryFd_, name, 0) == 0;
    }
    if (back) {
      entry.placed = false;
    } else {
      left.insert(left.begin(), shown(entry));
    }
  }
  return left;
}

// Once every file is in place: the replaced files' second names go, and the new files'
// descriptors.
void FileBatch::dropKept() {
  for (Entry& entry : entries_) {
    if (entry.kept[0] != '\0') ::unlinkat(directoryFd_, entry.kept, 0);
    entry.kept[0] = '\0';
    closeOwn(entry.fd);
  }
}

void FileBatch::cancel() noexcept {
  // Nothing is freed here: an interruption may have come in the middle of malloc.
  for (Entry& entry : entries_) {
    if (entry.placed) continue;
    closeOwn(entry.fd);
    if (entry.temporary[0] != '\0') ::unlinkat(directoryFd_, entry.temporary, 0);
    entry.temporary[0] = '\0';
  }
  current_ = false;
}

bool FileBatch::fail(const std::string& what, int error, const char* reason) {
  if (failure_.empty()) {
    failure_ = error != 0          ? what + ": " + std::strerror(error)
               : reason != nullptr ? what + ": " + reason
                                   : what;
  }
  cancel();
  return false;
}

}  // namespace roofspan
