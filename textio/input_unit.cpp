#include "textio/input_unit.h"

#include <cstring>

#include "textio/program_end.h"
#include "textio/units.h"

namespace roofspan {
namespace {

constexpr char kCtrlZ = 26;

bool closesRead(char c) { return c == kCtrlZ || c == '\0'; }

// Ctrl-Z and NUL bytes at the very end of a read wait for the next one, so that a
// Ctrl-Z closing a redirected file reads as end of input.
std::size_t holdBackTail(InputUnit& input, std::size_t total) {
  std::size_t keep = total;
  while (keep > 0 && closesRead(input.buffer[keep - 1])) --keep;
  input.heldBackCount = total - keep;
  std::memcpy(input.heldBack, input.buffer + keep, input.heldBackCount);
  return keep;
}

// Where the last line of the buffer starts; it ends at the buffer's end.
std::size_t lastLineStart(const InputUnit& input, std::size_t total) {
  std::size_t start = total - 1;
  while (start > 0 && input.buffer[start - 1] != '\n') --start;
  return start;
}

// Reads the next buffer of standard input and applies the console's line rules.
ErrorCode fill(InputUnit& input) {
  std::size_t total = input.heldBackCount;
  std::memcpy(input.buffer, input.heldBack, total);
  input.heldBackCount = 0;
  input.position = input.end = 0;
  input.endOfInputLine = InputUnit::kNoLine;
  if (total < kRecordBufferSize) {
    flushAllUnits(true);  // what was written is on its way before anything is read
    ReadResult result = input.device->read(input.buffer + total, kRecordBufferSize - total);
    if (result.failed) {
      input.heldBackCount = total;
      std::memcpy(input.heldBack, input.buffer, total);
      input.inputGone = true;
      return ErrorCode::ReadFailed;
    }
    total += result.count;
  }
  total = holdBackTail(input, total);
  input.inputGone = total == 0;
  if (total == 0) return ErrorCode::EndOfFile;
  if (total < kRecordBufferSize && input.buffer[total - 1] != '\n') input.buffer[total++] = '\n';
  if (total == kRecordBufferSize && input.buffer[total - 1] != '\n' && input.deviceInput) {
    return ErrorCode::TerminalOverflow;  // the over-long line is used up
  }
  if (total > 2 && input.buffer[total - 3] == kCtrlZ) input.endOfInputLine = lastLineStart(input, total);
  input.end = total;
  return ErrorCode::None;
}

}  // namespace

NextByte peekByte(InputUnit& input) {
  if (input.position == input.end) {
    ErrorCode error = fill(input);
    if (error == ErrorCode::EndOfFile && input.lineStarted) return {ErrorCode::None, true, '\n'};
    if (error != ErrorCode::None) return {error, false, 0};
  }
  if (input.position == input.endOfInputLine && !input.lineStarted) {
    input.position = input.end;  // a line typed as Ctrl-Z: end of input, used up
    input.endOfInputLine = InputUnit::kNoLine;
    return {ErrorCode::EndOfFile, false, 0};
  }
  char c = input.buffer[input.position];
  return {ErrorCode::None, c == '\r' || c == '\n', c};
}

void takeByte(InputUnit& input) {
  input.lineStarted = input.buffer[input.position] != '\n';
  ++input.position;
}

void discardLine(InputUnit& input) {
  for (;;) {
    if (input.position == input.end && fill(input) != ErrorCode::None) break;
    if (input.buffer[input.position++] == '\n') break;
  }
  input.lineStarted = false;
  if (input.deviceInput) emptyBuffer(input);
}

void emptyBuffer(InputUnit& input) {
  input.position = input.end = 0;
  input.endOfInputLine = InputUnit::kNoLine;
  input.lineStarted = false;
}

std::size_t readReplyLine(InputUnit& input, char* reply, std::size_t max) {
  std::size_t length = 0;
  bool lastStoredIsCr = false;
  for (;;) {
    if (input.position == input.end && fill(input) != ErrorCode::None) break;
    char c = input.buffer[input.position++];
    if (c == '\n') break;
    lastStoredIsCr = false;
    if (length < max) {
      reply[length++] = c;
      lastStoredIsCr = c == '\r';
    }
  }
  input.lineStarted = false;
  return lastStoredIsCr ? length - 1 : length;
}

}  // namespace roofspan
