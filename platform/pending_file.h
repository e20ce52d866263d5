#pragma once

#include <string>

#include "platform/print_job.h"

namespace roofspan {

// A file written under a temporary name in its own directory and renamed to its name
// when finished, so that it appears whole or not at all; a file of that name already
// there is replaced only then. The temporary file is made by open(), at the first byte.
// It registers itself to be cancelled by an interruption.
class PendingFile final : public PrintJob {
 public:
  // path is the file's name; errorOutput is told why the file cannot be written.
  PendingFile(std::string path, OutputDevice& errorOutput);
  // Removes the temporary file unless the file was finished.
  ~PendingFile() override;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Makes the temporary file; tells once which file cannot be created and why.
  bool open() override;
  // Writes to the temporary file, making it first; a failure is kept for finish().
  WriteResult write(const char* bytes, std::size_t size) override;
  // Puts the file in place: written out to the disk, then renamed. A file that a failure
  // has left incomplete is removed instead, and the cause told. Nothing is done when
  // the file was never opened.
  int finish(int status) override;
  // Closes and removes the temporary file; the file never appears, and one of its name
  // already there stays. Safe in a signal handler: an interruption calls it.
  void cancel() noexcept override;

 private:
  void tell(const std::string& what, int error);

  std::string path_;
  OutputDevice& errorOutput_;
  // Changed only with interruptions held, as cancel() reads them.
  std::string temporary_;  // the temporary file's name, while it exists
  int fd_ = -1;            // the temporary file, while open
  bool failed_ = false;    // the file cannot be made or completed
  int writeError_ = 0;     // the error of the first write that failed
};

}  // namespace roofspan
