#pragma once

#include <string>

#include "platform/device.h"
#include "platform/file_identity.h"

namespace roofspan {

// An input read through from its start twice, a block at a time: once to check it
// whole, then again to use it. A regular file is read again from its start; anything
// else (a pipe, a terminal) is kept, as it is read the first time, in a temporary file
// without a name, so that none of it is held in memory.
class InputFile final : public RereadableInput {
 public:
  // The named file, or standard input for "-"; failure() says why it cannot be read.
  explicit InputFile(const std::string& name);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The next bytes; a failure is kept in failure().
  ReadResult read(char* buffer, std::size_t size) override;
  bool restart() override;
  const std::string& failure() const override { return failure_; }
  // The file read, when it is a regular file: no output of the run may replace it.
  const FileIdentity& identity() const { return identity_; }

 private:
  int fd_ = -1;
  bool ownsFd_ = false;
  int keep_ = -1;  // the copy of what a pipe or a terminal gave, while it is read first
  bool again_ = false;
  long start_ = 0;  // where a regular file is read from
  FileIdentity identity_;
  std::string failure_;
};

}  // namespace roofspan
