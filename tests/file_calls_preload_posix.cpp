// A library the tests preload into the program to see, from outside, how it puts a
// file in place. Each fsync and fdatasync that succeeds is noted as "sync DEV INO" with
// the file it synced, each syncfs as "syncfs DEV INO" with the file whose file system
// it synced, and each rename, renameat, renameat2, link and linkat that succeeds as
// "name DEV INO PATH" with the file that then has the new name: files are told apart
// by device and inode, whatever descriptors and names they were reached by. The notes
// go, one line each in the order of the calls, to the file that ROOFSPAN_FILE_CALLS
// names; without it the library notes nothing.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void note(const char* what, const struct stat& file, const char* path) {
  const char* log = std::getenv("ROOFSPAN_FILE_CALLS");
  if (log == nullptr || *log == '\0') return;
  char line[4200];
  const int size = std::snprintf(line, sizeof line, "%s %llu %llu %s\n", what,
                                 static_cast<unsigned long long>(file.st_dev),
                                 static_cast<unsigned long long>(file.st_ino), path);
  if (size <= 0 || static_cast<std::size_t>(size) >= sizeof line) return;
  const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // One write of the whole line, appended: a child's notes cannot cut into another's.
  const ssize_t written = ::write(fd, line, static_cast<std::size_t>(size));
  static_cast<void>(written);  // a note lost shows as a call the test misses
  ::close(fd);
}

// The notes keep the caller's errno: it sees the call as if nothing came between.
int synced(int result, int fd, const char* what = "sync") {
  const int error = errno;
  struct stat file {};
  if (result == 0 && ::fstat(fd, &file) == 0) note(what, file, "");
  errno = error;
  return result;
}

int named(int result, int directory, const char* path) {
  const int error = errno;
  struct stat file {};
  if (result == 0 && ::fstatat(directory, path, &file, AT_SYMLINK_NOFOLLOW) == 0) {
    note("name", file, path);
  }
  errno = error;
  return result;
}

}  // namespace

extern "C" {

int fsync(int fd) {
  static const auto real = next<int (*)(int)>("fsync");
  return synced(real(fd), fd);
}

int fdatasync(int fd) {
  static const auto real = next<int (*)(int)>("fdatasync");
  return synced(real(fd), fd);
}

int syncfs(int fd) {
  static const auto real = next<int (*)(int)>("syncfs");
  return synced(real(fd), fd, "syncfs");
}

int rename(const char* from, const char* to) {
  static const auto real = next<int (*)(const char*, const char*)>("rename");
  return named(real(from, to), AT_FDCWD, to);
}

int link(const char* from, const char* to) {
  static const auto real = next<int (*)(const char*, const char*)>("link");
  return named(real(from, to), AT_FDCWD, to);
}

int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) {
  static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
  return named(real(fromDirectory, from, toDirectory, to), toDirectory, to);
}

int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to,
              unsigned int flags) {
  static const auto real =
      next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  return named(real(fromDirectory, from, toDirectory, to, flags), toDirectory, to);
}

int linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags) {
  static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
  return named(real(fromDirectory, from, toDirectory, to, flags), toDirectory, to);
}

}  // extern "C"
