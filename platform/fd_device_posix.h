#pragma once

#include "platform/device.h"

namespace roofspan {

// An output device on an open file descriptor.
class FdOutputDevice final : public OutputDevice {
 public:
  explicit FdOutputDevice(int fd) : fd_(fd) {}
  WriteResult write(const char* bytes, std::size_t size) override;

 private:
  int fd_;
};

// An input device on an open file descriptor; a terminal yields one line per read,
// converted from UTF-8 to code page 932 when the terminal types UTF-8.
class FdInputDevice final : public InputDevice {
 public:
  FdInputDevice(int fd, bool terminal, bool utf8 = false)
      : fd_(fd), terminal_(terminal), utf8_(utf8) {}
  ReadResult read(char* buffer, std::size_t size) override;

 private:
  ReadResult readTerminalLine(char* buffer, std::size_t size);
  int fd_;
  bool terminal_;
  bool utf8_;
};

// Whether the descriptor is open and refers to a character device.
bool isCharacterDevice(int fd);

// Whether the descriptor is an interactive terminal.
bool isTerminal(int fd);

}  // namespace roofspan
