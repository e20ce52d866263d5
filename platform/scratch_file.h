#pragma once

#include <string>

#include "platform/device.h"

namespace roofspan {

// A file of the program's own, without a name in any directory, that a library which
// writes only to a named file is given by the name of its descriptor (/proc/self/fd/N)
// and that is then read back: nothing of it is ever left on disk, and no file of the
// user's is touched. In TMPDIR (or /tmp).
class ScratchFile {
 public:
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // The name the library opens it by; empty when the file could not be made, and
  // error() then says why.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }
  // Where the library may keep files of its own meanwhile: the same directory.
  static std::string directory();

  // Writes everything the file holds to out, from its start; the first failure of the
  // output, or Other when the file cannot be read (error() says why).
  WriteFailure copyTo(OutputDevice& out);

 private:
  int fd_ = -1;
  std::string path_;
  std::string error_;
};

}  // namespace roofspan
