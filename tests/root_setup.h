#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/temp_dir.h"

namespace roofspan::testing {

// Setups that only the superuser can make: another user for a program to run as, a
// small file system, a kernel setting. A test that needs them starts with
// REQUIRE_OR_SKIP(runningAsRoot(), ...).

bool runningAsRoot();

// The user a test's second party runs as, and the command line that runs argv as that
// user, with no groups of root's.
inline constexpr unsigned kNobody = 65534;
std::vector<std::string> asNobody(std::vector<std::string> argv);

// A tmpfs of the test's own, mounted while this lives: size and inodes are the mount
// options' (an inode is taken by each file and by the root directory).
class MountedTmpfs {
 public:
  MountedTmpfs(const std::string& size, int inodes);
  ~MountedTmpfs();
  MountedTmpfs(const MountedTmpfs&) = delete;
  MountedTmpfs& operator=(const MountedTmpfs&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& path() const { return mountPoint_.path(); }
  // Writes a file until the file system is full; false when it never filled.
  bool fill(const std::string& name) const;

 private:
  TempDir mountPoint_;
  bool mounted_ = false;
};

// A kernel setting under /proc/sys, set for the test and put back as it was.
class KernelSetting {
 public:
  explicit KernelSetting(std::string path);
  ~KernelSetting();
  KernelSetting(const KernelSetting&) = delete;
  KernelSetting& operator=(const KernelSetting&) = delete;
  bool set(const std::string& value) const;
  bool readable() const { return !original_.empty(); }

 private:
  std::string path_;
  std::string original_;
};

}  // namespace roofspan::testing
