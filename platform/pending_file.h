#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_identity.h"
#include "platform/print_job.h"

namespace roofspan {

class FileDestination;

// A file that appears whole or not at all. Its directory is opened once; the file is
// made there without a name (or, where the file system cannot, under a short hidden
// one) and given its name only when finished, replacing a file of that name then. The
// replaced file's owner and group are kept where this process may set them, and its
// permissions without set-user-ID and set-group-ID; one this process could not open for
// writing is refused. A symbolic link is followed to an existing file, the one then
// replaced, unless it is another user's in a sticky directory that all may write to.
// "-" is standard output, and a device or a pipe is written directly. The file is
// made by open(), or at the first byte. It registers itself to be cancelled when an
// interruption ends the program at once. The first failure is kept, and told once with
// its reason; an interruption that ends a wait for the file (a FIFO's reader, a stalled
// pipe) fails it without a word, since the end of the run tells it.
class PendingFile final : public PrintJob {
 public:
  // path is the file's name; errorOutput, when given, is told why the file cannot be
  // written.
  explicit PendingFile(std::string path, OutputDevice* errorOutput = nullptr);
  PendingFile(std::string path, OutputDevice& errorOutput);
  // Removes the unfinished file unless it was finished.
  ~PendingFile() override;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // A file the run reads, which this one may not replace, nor write when it is standard
  // output; before open().
  void keepOff(const FileIdentity& input) { inputs_.push_back(input); }
  // Makes the new file (or opens the device); tells once which file cannot be created
  // and why.
  bool open() override;
  // Writes to the new file, making it first; the first failure is told and kept for
  // finish().
  WriteResult write(const char* bytes, std::size_t size) override;
  // Puts the file in place: written out to the disk, then named. A file that a failure
  // has left incomplete is dropped instead, and the cause told. Nothing is done when
  // the file was never opened.
  int finish(int status) override;
  bool ranOutOfRoom() const override;
  // What a device or a pipe written directly has taken.
  std::uint64_t handedOver() const override { return direct_ ? written_ : 0; }
  // Closes and drops the unfinished file; the file never appears, and one of its name
  // already there stays. Safe in a signal handler: a second interruption calls it.
  void cancel() noexcept override;
  // The reason for the first failure; empty while there is none.
  const std::string& failure() const { return failure_; }

 private:
  bool makeFile();
  bool isAnInput(const FileIdentity& file) const;
  int placeFile();
  void fail(const std::string& what, int error, const char* reason = nullptr);

  std::string path_;
  OutputDevice* errorOutput_;
  std::vector<FileIdentity> inputs_;
  std::unique_ptr<FileDestination> destination_;
  std::string failure_;
  int lostBy_ = 0;  // the error that lost the file, 0 for a reason of the program's own
  // Changed only with interruptions held, as cancel() reads them.
  int fd_ = -1;              // the new file or the device, while open
  bool ownsFd_ = true;       // false for standard output, which stays open
  int directory_ = -1;       // the destination's directory, while there is one
  char temporary_[16] = {};  // the new file's short name, while it has one
  bool failed_ = false;      // the file cannot be made or completed
  int writeError_ = 0;       // the error of the first write that failed
  bool direct_ = false;      // a device or a pipe, written directly
  std::uint64_t written_ = 0;
};

}  // namespace roofspan
