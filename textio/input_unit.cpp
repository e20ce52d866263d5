#include "textio/input_unit.h"

#include <cstring>

#include "textio/run_time_error.h"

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

// The rules of a buffer that has all it will get, of total bytes: the Ctrl-Z and NUL
// bytes at its end wait for the next, a last line without its line end gets one, and a
// line whose third byte from the end is Ctrl-Z reads as end of input.
ErrorCode completeBuffer(InputUnit& input, std::size_t total) {
  input.complete = true;
  total = holdBackTail(input, total);
  input.inputGone = total == 0;
  input.arrived = input.end = total;
  if (total == 0) return ErrorCode::EndOfFile;
  if (total < kRecordBufferSize && input.buffer[total - 1] != '\n') input.buffer[total++] = '\n';
  if (total == kRecordBufferSize && input.buffer[total - 1] != '\n' && input.deviceInput) {
    input.end = input.position;
    return ErrorCode::TerminalOverflow;  // the over-long line is used up
  }
  if (total > 2 && input.buffer[total - 3] == kCtrlZ)
    input.endOfInputLine = lastLineStart(input, total);
  input.arrived = input.end = total;
  return ErrorCode::None;
}

// Where the bytes of a buffer still arriving may be taken up to: the end of its last
// whole line that no later byte can change. A Ctrl-Z or NUL at the end may be held back
// for the next buffer, and a line ending in Ctrl-Z and one more byte before its LF reads
// as end of input if the buffer ends right after it.
std::size_t settledEnd(const InputUnit& input) {
  std::size_t kept = input.arrived;
  while (kept > 0 && closesRead(input.buffer[kept - 1])) --kept;
  std::size_t end = kept;
  while (end > 0 && input.buffer[end - 1] != '\n') --end;
  if (end == kept && end > 2 && input.buffer[end - 3] == kCtrlZ) {
    --end;
    while (end > 0 && input.buffer[end - 1] != '\n') --end;
  }
  return end;
}

// Starts the next buffer with the bytes the last one held back.
void startBuffer(InputUnit& input) {
  std::memcpy(input.buffer, input.heldBack, input.heldBackCount);
  input.arrived = input.heldBackCount;
  input.heldBackCount = 0;
  input.position = input.end = 0;
  input.endOfInputLine = InputUnit::kNoLine;
  input.complete = false;
}

// Reads more of the buffer; a device's read, and the end of the input, complete it.
ErrorCode readMore(InputUnit& input) {
  if (input.order != nullptr) sendBeforeRead(*input.order, input.fileInput);
  std::size_t room = kRecordBufferSize - input.arrived;
  ReadResult result = input.device->read(input.buffer + input.arrived, room);
  if (result.interrupted) raiseInterruption();
  if (result.failed) {
    input.inputGone = true;
    return ErrorCode::ReadFailed;  // the bytes already read stay for the next try
  }
  input.arrived += result.count;
  input.inputGone = false;
  if (result.count == 0 || input.deviceInput) return completeBuffer(input, input.arrived);
  return ErrorCode::None;
}

// Makes more bytes of standard input ready to take at position: reads until a line
// whose meaning is settled has arrived or the buffer is complete, and goes on to the
// next buffer when a complete one has nothing more.
ErrorCode fill(InputUnit& input) {
  for (;;) {
    if (input.complete) startBuffer(input);
    ErrorCode error =
        input.arrived == kRecordBufferSize ? completeBuffer(input, input.arrived) : readMore(input);
    if (error != ErrorCode::None) return error;
    if (!input.complete) input.end = settledEnd(input);
    if (input.end > input.position) return ErrorCode::None;
  }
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
  input.position = input.end = input.arrived = 0;
  input.complete = true;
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
