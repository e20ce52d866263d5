/*
 * Builds root-only test conditions on Linux and undoes them by object lifetime: a destructor
 * detaches the mount or writes the saved setting back.
 */
#include "tests/root_setup.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace roofspan::testing {

bool runningAsRoot() { return ::geteuid() == 0; }

std::vector<std::string> asNobody(std::vector<std::string> argv) {
  // The closing "--" ends setpriv's own options, so those in argv reach the program.
  std::vector<std::string> line = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                   "--clear-groups", "--"};
  line.insert(line.end(), argv.begin(), argv.end());
  return line;
}

MountedTmpfs::MountedTmpfs(const std::string& size, int inodes) {
  std::string options = "size=" + size + ",nr_inodes=" + std::to_string(inodes) + ",mode=0755";
  mounted_ = ::mount("tmpfs", mountPoint_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                     options.c_str()) == 0;
}

MountedTmpfs::~MountedTmpfs() {
  // The body runs before mountPoint_ is destroyed, so the mount is detached first; MNT_DETACH
  // works even while files are open.
  if (mounted_) ::umount2(mountPoint_.path().c_str(), MNT_DETACH);
}

bool MountedTmpfs::fill(const std::string& name) const {
  int fd = ::open((path() + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // With no inode left even creating the file gives ENOSPC, which counts as full.
  if (fd < 0) return errno == ENOSPC;
  static const std::string block(4096, 'x');
  bool full = false;
  while (!full) {
    ssize_t n = ::write(fd, block.data(), block.size());
    // A short write isn't the end; the loop goes on until ENOSPC.
    full = n < 0 && errno == ENOSPC;
    if (n < 0 && !full) break;
  }
  ::close(fd);
  return full;
}

KernelSetting::KernelSetting(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_);
  original_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

KernelSetting::~KernelSetting() {
  if (!original_.empty()) set(original_);
}

bool KernelSetting::set(const std::string& value) const {
  std::ofstream out(path_);
  out << value;
  // Flushing makes a value the kernel refuses show in the stream's state before it is returned.
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace roofspan::testing
