#pragma once

#include <string>
#include <string_view>

#include "platform/device.h"
#include "platform/text_codec.h"

namespace roofspan {

// An output device on an open file descriptor. A failed write is told once, as one
// line on the error output: what could not be written and the system's reason. A
// write that waits for a reader (a pipe, a terminal) ends as Interrupted when an
// interruption is pending, without a word.
class FdOutputDevice final : public OutputDevice {
 public:
  // cannotWrite starts the line that tells a failure, e.g. "CON: cannot write standard
  // output"; errorOutput is where it goes, none for the error output itself.
  FdOutputDevice(int fd, std::string_view cannotWrite = {}, OutputDevice* errorOutput = nullptr)
      : fd_(fd), cannotWrite_(cannotWrite), errorOutput_(errorOutput) {}
  WriteResult write(const char* bytes, std::size_t size) override;

 private:
  WriteResult failed(std::size_t done, int error);
  enum class Waits { Unknown, Yes, No };
  int fd_;
  Waits waits_ = Waits::Unknown;  // whether a write may wait for someone else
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
