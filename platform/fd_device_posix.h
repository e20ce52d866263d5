#pragma once

#include <string>
#include <string_view>

#include "platform/device.h"
#include "platform/text_codec.h"

namespace roofspan {

// What an interruption does to a write that waits for a reader (a pipe, a terminal).
enum class InterruptedWrites {
  Cut,       // it ends as Interrupted, without a word, however much is written
  Finished,  // it goes on to its last byte, so that the reader never gets part of what
             // was handed over at once; only a second one, which ends the program, cuts it
};

// An output device on an open file descriptor. A failed write is told once, as one
// line on the error output: what could not be written and the system's reason. A
// write that waits for a reader ends as interrupted says, when an interruption is
// pending.
class FdOutputDevice final : public OutputDevice {
 public:
  // cannotWrite starts the line that tells a failure, e.g. "CON: cannot write standard
  // output"; errorOutput is where it goes, none for the error output itself.
  FdOutputDevice(int fd, std::string_view cannotWrite = {}, OutputDevice* errorOutput = nullptr,
                 InterruptedWrites interrupted = InterruptedWrites::Cut)
      : fd_(fd),
        cut_(interrupted == InterruptedWrites::Finished ? Cut::No : Cut::Unknown),
        cannotWrite_(cannotWrite),
        errorOutput_(errorOutput) {}
  WriteResult write(const char* bytes, std::size_t size) override;

 private:
  WriteResult failed(std::size_t done, int error);
  enum class Cut { Unknown, Yes, No };
  int fd_;
  // Whether an interruption cuts a write short: one that may wait for someone else, unless
  // writes are finished.
  Cut cut_;
  std::string cannotWrite_;
  OutputDevice* errorOutput_;
  bool told_ = false;
};

// An input device on an open file descriptor; a terminal yields one line per read,
// converted to code page 932 from the character set the terminal types. A pending
// interruption ends a read, or the wait for one, as interrupted.
class FdInputDevice final : public InputDevice {
 public:
  FdInputDevice(int fd, bool terminal, Charset typed = Charset::ShiftJis)
      : fd_(fd), terminal_(terminal), typed_(typed) {}
  ReadResult read(char* buffer, std::size_t size) override;
  ReadResult readCommandLine(char* buffer, std::size_t capacity, std::size_t limit) override;

 private:
  ReadResult readTerminalLine(char* buffer, std::size_t size, bool asTyped);
  int fd_;
  bool terminal_;
  Charset typed_;
};

// Whether the descriptor is open and refers to a character device.
bool isCharacterDevice(int fd);

// Whether the descriptor is open and refers to a regular file.
bool isRegularFile(int fd);

// Whether the descriptor is an interactive terminal.
bool isTerminal(int fd);

}  // namespace roofspan
