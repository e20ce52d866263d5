#include "platform/file_destination_posix.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_placement_posix.h"
#include "platform/own_files_posix.h"

namespace roofspan {
namespace {

// The kernel's own limit on the links of one lookup.
constexpr int kMaxLinks = 40;
// A name that keeps changing while it is looked at is refused after this many looks.
constexpr int kMaxLooks = 8;

constexpr const char* kDangling = "Symbolic link to a file that does not exist";
constexpr const char* kChanged = "Changed by another program while it was looked at";

struct Split {
  std::string directory;  // empty: the directory the name is looked up from
  std::string name;       // empty when the path ends in a slash
};

Split split(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {{}, path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool namesADirectory(const std::string& name) {
  return name.empty() || name == "." || name == "..";
}

// The entry itself: O_PATH with O_NOFOLLOW opens a link without following it, so that
// its owner and its text are read from the very link.
int openEntry(int directory, const std::string& name) {
  return aboveStandardHandles(::openat(directory, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

FileDestination::FileDestination(const std::string& path) {
  for (int look = 0; look < kMaxLooks; ++look) {
    if (find(path) == Look::Settled) return;
  }
  refuse({0, kChanged});
}

FileDestination::~FileDestination() { reset(); }

int FileDestination::takeDevice() {
  int device = device_;
  device_ = -1;
  return device;
}

void FileDestination::reset() {
  closeOwn(directory_);
  closeOwn(origin_);
  closeOwn(device_);
  kind_ = Kind::Refused;
  name_.clear();
}

FileDestination::Look FileDestination::refuse(Refusal refusal) {
  reset();
  refusal_ = refusal;
  return Look::Settled;
}

FileDestination::Look FileDestination::find(const std::string& path) {
  reset();
  if (path.empty()) return refuse({ENOENT});
  Split place = split(path);
  if (namesADirectory(place.name)) return refuse({EISDIR});
  Refusal refusal;
  directory_ = openDirectoryPath(AT_FDCWD, place.directory, refusal);
  if (directory_ < 0) return refuse(refusal);
  name_ = place.name;
  for (int links = 0;; ++links) {
    int entry = openEntry(directory_, name_);
    if (entry < 0) {
      if (errno != ENOENT) return refuse({errno});
      if (origin_ >= 0) return kernelsOwnLink();
      kind_ = Kind::New;
      return Look::Settled;
    }
    struct stat status {};
    Look look = Look::Settled;
    if (::fstat(entry, &status) != 0) {
      look = refuse({errno});
    } else if (!S_ISLNK(status.st_mode)) {
      look = settle(entry, status);
    } else if (links == kMaxLinks) {
      look = refuse({ELOOP});
    } else {
      look = follow(entry, status);
    }
    closeOwn(entry);
    if (look != Look::Followed) return look;
  }
}

// Takes the link's target as the place of the file, when the rule lets the link be
// followed; the lookup goes on from there.
FileDestination::Look FileDestination::follow(int link, const struct stat& status) {
  struct stat directory {};
  if (::fstat(directory_, &directory) != 0) return refuse({errno});
  if (!mayFollow(directory, status)) return refuse({0, kLinkNotFollowed});
  std::string text;
  if (!linkText(link, text)) return refuse({errno});
  Split target = split(text);
  if (namesADirectory(target.name)) return refuse({EISDIR});
  // A relative target is read from the link's own directory, as the kernel reads it.
  Refusal refusal;
  int next = openDirectoryPath(directory_, target.directory, refusal);
  struct statfs fileSystem {};
  linkOfTheKernels_ =
      ::fstatfs(directory_, &fileSystem) == 0 && fileSystem.f_type == PROC_SUPER_MAGIC;
  if (origin_ < 0) {
    origin_ = directory_;
    originName_ = name_;
    directory_ = -1;
  }
  closeOwn(directory_);
  if (next < 0 && refusal.error == ENOENT) return kernelsOwnLink();
  if (next < 0) return refuse(refusal);
  directory_ = next;
  name_ = target.name;
  return Look::Followed;
}

// A link whose text names no file, which the kernel follows all the same: one of its
// own in /proc, as /dev/stdout leads through /proc/self/fd/1 to "pipe:[...]". What it
// leads to is written directly, when it is a device or a pipe. Anywhere else the name
// could be made a link of anyone's before the kernel follows it: a link to nothing.
FileDestination::Look FileDestination::kernelsOwnLink() {
  struct stat named {};
  if (!linkOfTheKernels_ || ::fstatat(origin_, originName_.c_str(), &named, 0) != 0 ||
      S_ISREG(named.st_mode) || S_ISDIR(named.st_mode)) {
    return refuse({0, kDangling});
  }
  int device = openToWrite(origin_, originName_.c_str(), 0);
  if (device < 0) return refuse({errno});
  return takeDirect(device, named);
}

// What the name holds, once it is no link. Changed: it changed while it was looked at.
FileDestination::Look FileDestination::settle(int entry, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return refuse({EISDIR});
  if (origin_ >= 0) {
    // The file the path names, as the kernel follows it, must be the one found in the
    // target's directory: otherwise a link changed while it was read.
    struct stat named {};
    if (::fstatat(origin_, originName_.c_str(), &named, 0) != 0 || !sameFile(named, status)) {
      return Look::Changed;
    }
  }
  Look look = S_ISREG(status.st_mode) ? settleReplaced(entry, status) : settleDirect(status);
  closeOwn(origin_);
  return look;
}

FileDestination::Look FileDestination::settleReplaced(int entry, const struct stat& status) {
  // Refused now, where `>` or the rename at the end would refuse it, not after
  // everything is written.
  if (int error = replacementRefused(directory_, entry, status); error != 0) {
    return refuse({error});
  }
  replaced_ = status;
  kind_ = Kind::Replaced;
  return Look::Settled;
}

// A device or a pipe is written as it is; opened by its name, so checked to be the one
// looked at.
FileDestination::Look FileDestination::settleDirect(const struct stat& status) {
  int device = openToWrite(directory_, name_.c_str(), O_NOFOLLOW);
  if (device < 0) return errno == ENOENT || errno == ELOOP ? Look::Changed : refuse({errno});
  return takeDirect(device, status);
}

// The device opened by a name, if it is the file looked at by that name.
FileDestination::Look FileDestination::takeDirect(int device, const struct stat& status) {
  struct stat opened {};
  if (::fstat(device, &opened) != 0 || !sameFile(opened, status)) {
    closeOwn(device);
    return Look::Changed;
  }
  closeOwn(origin_);
  device_ = device;
  kind_ = Kind::Direct;
  return Look::Settled;
}

}  // namespace roofspan
