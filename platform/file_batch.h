#pragma once

#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/interruption.h"

namespace roofspan {

// Files made one after the other in one directory that appear together at the end,
// each whole. Each is written under a hidden temporary name beside its own as it is
// made; commit() puts them all on the disk with one sync of the directory's file system,
// then renames each to its name. A failure, an interruption (it registers itself to be
// cancelled) or the end of this object before commit() removes every temporary file:
// none of the files appears, and a file of one of their names already there stays as it
// was. A file replaced keeps its permissions.
class FileBatch final : public CancellableJob {
 public:
  explicit FileBatch(std::string directory);
  ~FileBatch();
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;

  // Opens the directory; false when it cannot be, and failure() says why.
  bool open();
  // Starts the next file, to be called name in the directory, ending the one before;
  // its bytes go to the device returned until the next add() or commit(). nullptr when
  // the file cannot be made, or an earlier one failed.
  OutputDevice* add(const std::string& name);
  // Puts every file in place; false when one could not be, and then none of those not
  // yet renamed appears.
  bool commit();
  // Closes and removes every temporary file. Safe in a signal handler.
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
    std::string temporary;
    std::string name;
  };
  bool closeCurrent();
  // Keeps the first failure, with the system's reason for error when not 0, and
  // removes every temporary file; returns false.
  bool fail(const std::string& what, int error);

  std::string directory_;
  int directoryFd_ = -1;
  Device device_{*this};
  std::string failure_;
  // Changed only with interruptions held, as cancel() reads them.
  std::vector<Entry> entries_;  // every file made
  std::size_t settled_ = 0;     // the first entries_, renamed or removed
  int fd_ = -1;                 // the file being written
};

}  // namespace roofspan
