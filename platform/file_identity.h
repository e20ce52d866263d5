#pragma once

#include <cstdint>

namespace roofspan {

// A file as the system tells files apart, whatever names and links lead to it: its
// device and its inode. Not known (the default) matches no file.
struct FileIdentity {
  bool known = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  bool sameFile(const FileIdentity& other) const {
    return known && other.known && device == other.device && inode == other.inode;
  }
};

}  // namespace roofspan
