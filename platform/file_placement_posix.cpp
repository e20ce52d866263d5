#include "platform/file_placement_posix.h"

#include <fcntl.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/own_files_posix.h"

namespace roofspan {
namespace {

constexpr std::size_t kShortNameSize = 11;  // ".rs" and 8 random characters
// How many times a name is drawn before the directory is taken to refuse them all.
constexpr int kNameAttempts = 100;

// The path by which a file without a name is linked into a directory; it is there for
// any process, where linkat(AT_EMPTY_PATH) needs a privilege on many kernels.
std::string ownFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

void drawShortName(ShortName& name) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kShortNameSize - 3] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != sizeof random) {
    // Without the kernel's randomness the names are still unique enough: a taken one is
    // refused by O_EXCL or by link(), and another is tried. The clock has moved on by
    // the next try, so that nothing needs to be kept from one draw to the next.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    auto seed = static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(now.tv_nsec) ^
                static_cast<unsigned>(now.tv_sec);
    for (unsigned char& c : random) {
      seed = seed * 1103515245U + 12345U;
      c = static_cast<unsigned char>(seed >> 16);
    }
  }
  std::memcpy(name, ".rs", 3);
  for (std::size_t i = 0; i < sizeof random; ++i) name[3 + i] = kLetters[random[i] % 62];
  name[kShortNameSize] = '\0';
}

int makeShortNamedFile(int directory, mode_t mode, ShortName& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    drawShortName(name);
    int fd = aboveStandardHandles(
        ::openat(directory, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd >= 0) return fd;
    name[0] = '\0';  // not ours to remove
    if (errno != EEXIST) return -1;
  }
  return -1;
}

int linkNameless(int fd, int directory, const char* name) {
  return ::linkat(AT_FDCWD, ownFdPath(fd).c_str(), directory, name, AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                            : errno;
}

int linkNamelessShortNamed(int fd, int directory, ShortName& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    drawShortName(name);
    const int error = linkNameless(fd, directory, name);
    if (error == 0) return 0;
    name[0] = '\0';
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

bool namelessFilesLinkable(int fd) {
  struct stat linkable {};
  return ::stat(ownFdPath(fd).c_str(), &linkable) == 0;
}

int replacementRefused(int directory, int entry, const struct stat& status) {
  if (::faccessat(entry, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) != 0) return errno;
  struct stat holder {};
  if (::fstat(directory, &holder) != 0) return errno;
  const uid_t caller = ::geteuid();
  if ((holder.st_mode & S_ISVTX) != 0 && caller != 0 && status.st_uid != caller &&
      holder.st_uid != caller) {
    return EPERM;
  }
  return 0;
}

bool keepAttributes(int fd, const struct stat& replaced) {
  // As `>` keeps them by keeping the file: root may set any; anyone may keep the group of
  // a file they own if they are in it; otherwise the new file is the caller's.
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
    errno = 0;
  }
  return ::fchmod(fd, replaced.st_mode & 01777) == 0;
}

}  // namespace roofspan
