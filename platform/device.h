#pragma once

#include <cstddef>
#include <string>

namespace roofspan {

// Why a write delivered fewer bytes than asked, as the record writer classifies it.
enum class WriteFailure {
  None,          // everything was written
  NoSpace,       // the device is full: nothing written and no error, or ENOSPC
  AccessDenied,  // the handle refuses writing (read-only, locked, denied)
  Other,         // any other failure: a broken pipe, a closed handle, an I/O error
  Interrupted,   // an interruption ended the wait for the device: no failure of it
};

// Outcome of one write to a device.
struct WriteResult {
  std::size_t written = 0;
  WriteFailure failure = WriteFailure::None;
};

// Outcome of one read from a device.
struct ReadResult {
  std::size_t count = 0;     // bytes delivered; 0 means end of input
  bool failed = false;       // the operating system reported a read error
  bool interrupted = false;  // an interruption ended the wait for input
};

// A byte sink: the console's output, the error output or the printer.
class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  // Writes the bytes and says how many went out.
  virtual WriteResult write(const char* bytes, std::size_t size) = 0;
  // Writes out what the device still holds back; a device that holds nothing succeeds.
  virtual WriteResult flush() { return {}; }
};

// Devices taken one after another: the files of a split catalogue, a table each.
class OutputSequence {
 public:
  virtual ~OutputSequence() = default;
  // The next device, valid until the next is asked for; nullptr when it cannot be had,
  // which the sequence has said then.
  virtual OutputDevice* next() = 0;
};

// A byte source: the console's input.
class InputDevice {
 public:
  virtual ~InputDevice() = default;
  // Reads up to size bytes; a terminal delivers at most one typed line.
  virtual ReadResult read(char* buffer, std::size_t size) = 0;
  // Reads the line a command is typed on, for the command interpreter: as read() of
  // limit bytes, except that a terminal that types another character set than
  // Shift-JIS hands over the line as typed, in whole characters within capacity bytes.
  virtual ReadResult readCommandLine(char* buffer, std::size_t capacity, std::size_t limit) {
    return read(buffer, limit < capacity ? limit : capacity);
  }
};

// An input read through more than once: a catalogue is checked whole before any of it
// is used.
class RereadableInput : public InputDevice {
 public:
  // Goes back to the start, to be read again; false when it cannot, said by failure().
  virtual bool restart() = 0;
  // The system's reason for the first failure; empty while there is none.
  virtual const std::string& failure() const = 0;
};

}  // namespace roofspan
