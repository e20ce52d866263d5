#include "platform/path_lookup_posix.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/own_files_posix.h"

namespace roofspan {
namespace {

// The kernel's own limit on the links of one lookup.
constexpr int kMaxLinks = 40;

// One walk down a path: the directory reached so far, and the links followed on the
// way, links within links included.
class DirectoryWalk {
 public:
  explicit DirectoryWalk(Refusal& refusal) : refusal_(refusal) {}

  // The directory path leads to from at; -1 after setting the refusal.
  int walk(int at, std::string_view path) {
    std::size_t from = 0;
    int directory = -1;
    if (path.starts_with('/')) {
      // The first component is opened by its whole name, "/tmp", not from an opened "/":
      // an emulator that lays a root of the target's own over the system's (qemu -L)
      // lends it only the names that root holds, and "/" would be its.
      from = std::min(path.find_first_not_of('/'), path.size());
      const std::size_t end = std::min(path.find('/', from), path.size());
      directory =
          from == end ? openRoot() : step(kRoot, "/" + std::string(path.substr(from, end - from)));
      from = end + 1;
    } else {
      directory = aboveStandardHandles(::openat(at, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (directory < 0) return refuse(errno);
    }
    while (from <= path.size() && directory >= 0) {
      std::size_t end = path.find('/', from);
      if (end == std::string_view::npos) end = path.size();
      const std::string name(path.substr(from, end - from));
      from = end + 1;
      if (name.empty() || name == ".") continue;
      int next = step(directory, name);
      closeOwn(directory);
      directory = next;
    }
    return directory;
  }

 private:
  // The directory of the system's root, as step() takes it: its names are absolute.
  static constexpr int kRoot = AT_FDCWD;

  int openRoot() {
    int root = aboveStandardHandles(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    return root >= 0 ? root : refuse(errno);
  }

  // The directory that name leads to in the directory (kRoot: name is absolute).
  int step(int directory, const std::string& name) {
    // "..", never a link, is the parent of the directory reached, as the kernel takes it.
    int entry =
        aboveStandardHandles(::openat(directory, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (entry < 0) return refuse(errno);
    struct stat status {};
    if (::fstat(entry, &status) != 0) return refuse(errno, entry);
    if (S_ISDIR(status.st_mode)) return entry;
    if (!S_ISLNK(status.st_mode)) return refuse(ENOTDIR, entry);
    if (++links_ > kMaxLinks) return refuse(ELOOP, entry);
    struct stat parent {};
    const int looked = directory == kRoot ? ::stat("/", &parent) : ::fstat(directory, &parent);
    if (looked != 0) return refuse(errno, entry);
    if (!mayFollow(parent, status)) {
      closeOwn(entry);
      refusal_ = {0, kLinkNotFollowed};
      return -1;
    }
    std::string text;
    if (!linkText(entry, text)) return refuse(errno, entry);
    closeOwn(entry);
    // A relative target is read from the link's own directory, as the kernel reads it.
    if (directory == kRoot && !text.starts_with('/')) text.insert(0, "/");
    return walk(directory, text);
  }

  int refuse(int error, int open = -1) {
    closeOwn(open);
    refusal_ = {error, nullptr};
    return -1;
  }

  Refusal& refusal_;
  int links_ = 0;
};

}  // namespace

std::string Refusal::text() const { return error != 0 ? std::strerror(error) : reason; }

bool mayFollow(const struct stat& directory, const struct stat& link) {
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((directory.st_mode & kShared) != kShared) return true;
  return link.st_uid == ::geteuid() || link.st_uid == directory.st_uid;
}

bool linkText(int link, std::string& text) {
  std::array<char, PATH_MAX> buffer{};
  ssize_t size = ::readlinkat(link, "", buffer.data(), buffer.size());
  if (size < 0) return false;
  if (static_cast<std::size_t>(size) == buffer.size()) {
    errno = ENAMETOOLONG;
    return false;
  }
  text.assign(buffer.data(), static_cast<std::size_t>(size));
  return true;
}

int openDirectoryPath(int at, std::string_view path, Refusal& refusal) {
  return DirectoryWalk(refusal).walk(at, path);
}

}  // namespace roofspan
