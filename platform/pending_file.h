#pragma once

#include <string>

#include "platform/print_job.h"

namespace roofspan {

// A file that appears whole or not at all. A regular file, or a name not yet taken, is
// written under a temporary name in its own directory and renamed to its name when
// finished; a file of that name already there is replaced only then and keeps its
// permissions, and a symbolic link stays a link: the file it names is replaced. "-" is
// standard output, and anything else already there (a device, a pipe) is written
// directly. The file is opened by open(), at the first byte. It registers itself to be
// cancelled by an interruption. The first failure is kept, and told once with the
// system's reason.
class PendingFile final : public PrintJob {
 public:
  // path is the file's name; errorOutput, when given, is told why the file cannot be
  // written.
  explicit PendingFile(std::string path, OutputDevice* errorOutput = nullptr);
  PendingFile(std::string path, OutputDevice& errorOutput);
  // Removes the temporary file unless the file was finished.
  ~PendingFile() override;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Makes the temporary file (or opens the device); tells once which file cannot be
  // created and why.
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
  // The system's reason for the first failure; empty while there is none.
  const std::string& failure() const { return failure_; }

 private:
  bool openDirectly();
  bool openTemporary(const std::string& target, int mode);
  void fail(const std::string& what, int error);

  std::string path_;
  OutputDevice* errorOutput_;
  std::string target_;  // the file the rename puts in place: the link's target
  std::string failure_;
  // Changed only with interruptions held, as cancel() reads them.
  std::string temporary_;  // the temporary file's name, while it exists
  int fd_ = -1;            // the temporary file or the device, while open
  bool ownsFd_ = true;     // false for standard output, which stays open
  bool failed_ = false;    // the file cannot be made or completed
  int writeError_ = 0;     // the error of the first write that failed
};

}  // namespace roofspan
