#pragma once

#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/file_identity.h"
#include "platform/interruption.h"

namespace roofspan {

// Files made one after the other in one directory that appear together at the end,
// each whole, on the same terms as a PendingFile: the directory is found once, every
// symbolic link on its path followed only where the protected-symlink rule lets it,
// and all that follows is done relative to it. Each file is made without a name while
// the descriptors allow (else, and where the file system has no such files, under a
// short hidden name that every end the program sees removes), and replaces a regular
// file of its name, keeping its owner where this process may set it and its
// permissions without set-ID bits; one this process could not open for writing, or an
// input of the run, is refused. commit() puts all of them on the disk with one sync,
// then gives each its name; if one cannot be, those already named are put back as
// they were. A failure, an interruption (it registers itself to be cancelled) or the
// end of this object before commit() leaves none of the files.
class FileBatch final : public CancellableJob {
 public:
  explicit FileBatch(std::string directory);
  ~FileBatch();
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;

  // A file the run reads, which no file of the batch may replace.
  void keepOff(const FileIdentity& input) { inputs_.push_back(input); }
  // Opens the directory; false when it cannot be, and failure() says why.
  bool open();
  // Starts the next file, to be called name in the directory, ending the one before;
  // its bytes go to the device returned until the next add() or commit(). nullptr when
  // the file cannot be made, or an earlier one failed.
  OutputDevice* add(const std::string& name);
  // Puts every file in place; false when one could not be, and then none of them is
  // there, or the failure names those that are.
  bool commit();
  // Closes and removes every file not yet in place. Safe in a signal handler.
  void cancel() noexcept override;
  // What failed first and the system's reason; empty while nothing has.
  const std::string& failure() const { return failure_; }

 private:
  class Device final : public OutputDevice {
   public:
    explicit Device(FileBatch& batch) : batch_(batch) {}
    WriteResult write(const char* bytes, std::size_t size) override;

   private:
    FileBatch& batch_;
  };
  struct Entry {
    std::string name;
    int fd = -1;              // the file, while it is open
    char temporary[16] = {};  // its short name, while it has one; else it has none
    char kept[16] = {};       // the replaced file's short name, while commit() keeps it
    bool replaces = false;    // a file of its name was there when it was made
    FileIdentity replaced;    // ... that file
    FileIdentity made;        // the new file
    bool placed = false;      // it has its name
  };
  bool openDirectory();
  int makeFile(Entry& entry);
  bool closeCurrent();
  int place(Entry& entry);
  int placeNew(Entry& entry);
  int keepReplaced(Entry& entry);
  std::vector<std::string> putBack(std::size_t placed);
  void dropKept();
  std::string shown(const Entry& entry) const;
  // Keeps the first failure, with the system's reason for error when not 0, and
  // removes every file not yet in place; returns false.
  bool fail(const std::string& what, int error, const char* reason = nullptr);

  std::string directory_;
  int directoryFd_ = -1;
  std::vector<FileIdentity> inputs_;
  Device device_{*this};
  std::string failure_;
  std::size_t namelessLeft_ = 0;  // the files that may still be kept open without a name
  bool namelessRefused_ = false;  // the file system has no such files
  // Changed only with interruptions held, as cancel() reads them.
  std::vector<Entry> entries_;  // every file made
  bool current_ = false;        // the last entry is being written
};

}  // namespace roofspan
