#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/path_lookup_posix.h"

namespace roofspan {

// Where a file written whole goes, found once. The directory is opened once, and all
// that follows is done relative to that descriptor: nothing is looked up again by a
// path that another user could change meanwhile. A symbolic link, as the last
// component or as any directory on the way, is followed only as the kernel's
// protected_symlinks rule would follow it, whatever the machine's setting, and as the
// last only to a file that exists. A device or a pipe
// is opened here: a FIFO waits for its reader, and an interruption ends the wait (the
// destination is then refused with EINTR).
class FileDestination {
 public:
  enum class Kind {
    Refused,   // cannot be written; refusal() says why
    New,       // no file of that name: one is made
    Replaced,  // a regular file, which a new one replaces; replaced() is what it was
    Direct,    // a device or a pipe, written directly through device()
  };

  explicit FileDestination(const std::string& path);
  ~FileDestination();
  FileDestination(const FileDestination&) = delete;
  FileDestination& operator=(const FileDestination&) = delete;

  Kind kind() const { return kind_; }
  // The directory that holds the name (-1 when refused), and the name in it: for a
  // link, its target's.
  int directory() const { return directory_; }
  const std::string& name() const { return name_; }
  const struct stat& replaced() const { return replaced_; }
  // Direct: the device open for writing; the caller takes it over.
  int takeDevice();
  const Refusal& refusal() const { return refusal_; }

 private:
  enum class Look {
    Settled,   // found, or refused
    Followed,  // a link: the lookup goes on from its target
    Changed,   // changed while it was looked at: looked at again
  };
  Look find(const std::string& path);
  Look follow(int link, const struct stat& status);
  Look settle(int entry, const struct stat& status);
  Look settleReplaced(int entry, const struct stat& status);
  Look settleDirect(const struct stat& status);
  Look kernelsOwnLink();
  Look takeDirect(int device, const struct stat& status);
  Look refuse(Refusal refusal);
  void reset();

  Kind kind_ = Kind::Refused;
  int directory_ = -1;
  std::string name_;
  int origin_ = -1;  // the directory the path names, while a link in it is followed
  std::string originName_;
  bool linkOfTheKernels_ = false;  // the last link followed is in /proc
  struct stat replaced_ {};
  int device_ = -1;
  Refusal refusal_;
};

}  // namespace roofspan
