#pragma once

#include <cstddef>

#include "platform/device.h"
#include "textio/error_code.h"
#include "textio/output_unit.h"

namespace roofspan {

// The input side of the console: the bytes of standard input not yet taken.
//
// Input is taken in the buffers a file gives: 132 bytes a read, short only at the end
// of the input. A pipe, FIFO or socket may deliver a buffer in several pieces; they are
// gathered into the same buffer, so that every rule of the buffer's end applies where
// a file would put it. Meanwhile the lines that have arrived whole, and that no later
// byte of the buffer can change, are taken at once: a program that writes one answer
// and waits for the next prompt is answered. A device delivers one buffer a read.
struct InputUnit {
  InputDevice* device = nullptr;
  WriteOrder* order = nullptr;  // the run's output units, sent before every read
  char buffer[kRecordBufferSize] = {};
  std::size_t position = 0;  // next byte to take
  std::size_t end = 0;       // end of the bytes that may be taken
  std::size_t arrived = 0;   // end of the bytes read into the buffer
  bool complete = true;      // the buffer has all it will get: the rules have been applied
  char heldBack[kRecordBufferSize] = {};  // Ctrl-Z and NUL bytes that closed a read
  std::size_t heldBackCount = 0;
  std::size_t endOfInputLine = kNoLine;  // start of a Ctrl-Z line that closed the last read
  bool lineStarted = false;              // a byte of the current line has been taken
  bool inputGone = false;                // the last read delivered nothing or failed
  bool deviceInput = false;              // standard input is a character device
  bool terminalInput = false;            // standard input is an interactive terminal
  bool fileInput = false;                // standard input is a regular file
  // One console unit serves input and output (both handles on the console device):
  // what it writes leaves no input behind, so each field input starts with a new read.
  bool shared = false;

  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
};

// What the next byte of the current line is.
struct NextByte {
  ErrorCode error = ErrorCode::None;  // the line could not be had
  bool lineEnd = false;               // CR, LF or the end of input ends the line here
  char byte = 0;
};

// Looks at the next byte of the current line, reading a new buffer when needed.
NextByte peekByte(InputUnit& input);

// Takes the byte peekByte returned.
void takeByte(InputUnit& input);

// Discards the rest of the line and its line end; end of input ends it quietly.
void discardLine(InputUnit& input);

// Empties the buffer: the next byte wanted starts a new read.
void emptyBuffer(InputUnit& input);

// Reads the pause's reply, at most max bytes without the line end; returns its length.
std::size_t readReplyLine(InputUnit& input, char* reply, std::size_t max);

}  // namespace roofspan
