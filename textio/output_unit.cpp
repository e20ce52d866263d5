#include "textio/output_unit.h"

#include <cstring>

#include "textio/run_time_error.h"
#include "textio/units.h"

namespace roofspan {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A failed write of the unit ends the program; any other failure loses the rest of
// the bytes and output goes on.
void reportWriteFailure(const OutputUnit& unit, WriteFailure failure) {
  if (failure == WriteFailure::NoSpace) runTimeError(ErrorCode::NoSpaceLeft, unit.name);
  if (failure == WriteFailure::AccessDenied) runTimeError(ErrorCode::WriteLocked, unit.name);
}

void writeChecked(OutputUnit& unit, const char* bytes, std::size_t size) {
  if (size == 0) return;
  unitWrites(unit);
  WriteResult result = unit.device->write(bytes, size);
  if (result.written < size) reportWriteFailure(unit, result.failure);
}

// What a record's control character sends before its text.
std::string_view controlBytes(char control, bool linePending) {
  switch (control) {
    case ' ':
      return linePending ? "\r\n" : "";
    case '0':
      return linePending ? "\r\n\r\n" : "\r\n";
    case '1':
      return "\r\n\f\b \r";
    case '+':
      return "\r";
    default:
      return linePending ? "\r\n" : "";
  }
}

// The longest run of control bytes, that of a new page.
constexpr std::size_t kMaxControlBytes = 6;

// The first piece of a record: the control character's bytes take its place, and
// both go to the device in one write. Control bytes with no text after them are
// written without the check, as control bytes always are.
void writeFirstPiece(OutputUnit& unit, const char* bytes, std::size_t size) {
  std::string_view control = controlBytes(bytes[0], unit.linePending);
  if (size == 1) return writeUnchecked(unit, control);
  char piece[kMaxControlBytes + kRecordBufferSize];
  copyRun(piece, control.data(), control.size());
  std::memcpy(piece + control.size(), bytes + 1, size - 1);
  writeChecked(unit, piece, control.size() + size - 1);
}

void writePiece(OutputUnit& unit) {
  std::size_t size = unit.count;
  unit.count = 0;
  bool first = !unit.held && !unit.pieceWritten && size > 0;
  unit.pieceWritten = true;
  if (first) return writeFirstPiece(unit, unit.buffer, size);
  writeChecked(unit, unit.buffer, size);
}

void copyByte(OutputUnit& unit, char c) {
  unit.buffer[unit.count++] = c;
  ++unit.recordLength;
  if (unit.count == kRecordBufferSize) writePiece(unit);
}

// Room left in the record buffer, at most n; the buffer is never full between calls.
std::size_t roomFor(const OutputUnit& unit, std::size_t n) {
  std::size_t room = kRecordBufferSize - unit.count;
  return n < room ? n : room;
}

// Takes n bytes into the record, a full buffer leaving as a piece at once as with
// copyByte; fill puts the next part of them at the given place.
template <typename Fill>
void copyBytes(OutputUnit& unit, std::size_t n, Fill fill) {
  while (n > 0) {
    std::size_t part = roomFor(unit, n);
    fill(unit.buffer + unit.count, part);
    unit.count += part;
    unit.recordLength += part;
    n -= part;
    if (unit.count == kRecordBufferSize) writePiece(unit);
  }
}

}  // namespace

void putTextInPieces(OutputUnit& unit, std::string_view text) {
  if (text.empty()) return;
  std::size_t blanks = unit.pendingBlanks;
  unit.pendingBlanks = 0;
  copyBytes(unit, blanks, [](char* to, std::size_t n) { std::memset(to, ' ', n); });
  const char* from = text.data();
  copyBytes(unit, text.size(), [&from](char* to, std::size_t n) {
    std::memcpy(to, from, n);
    from += n;
  });
}

void lineBreak(OutputUnit& unit) {
  unit.pendingBlanks = 0;
  if (unit.recordLength == 0) copyByte(unit, ' ');
  writePiece(unit);
  unit.linePending = true;
  unit.pieceWritten = false;
  unit.held = false;
  unit.recordLength = 0;
}

void endRecord(OutputUnit& unit, bool hold) {
  lineBreak(unit);
  unit.held = hold;
}

void writeCharItems(OutputUnit& unit, std::initializer_list<std::string_view> items) {
  constexpr std::size_t kRoom = 79;
  std::size_t room = kRoom;
  addGap(unit, 1);
  for (std::string_view item : items) {
    while (item.size() >= room) {
      putText(unit, item.substr(0, room));
      item.remove_prefix(room);
      lineBreak(unit);
      addGap(unit, 1);
      room = kRoom;
    }
    putText(unit, item);
    room -= item.size();
  }
  endRecord(unit, false);
}

void writeUnchecked(OutputUnit& unit, std::string_view bytes) {
  if (bytes.empty()) return;
  unitWrites(unit);
  unit.device->write(bytes.data(), bytes.size());
}

void flushUnit(OutputUnit& unit, bool check) {
  WriteResult result = unit.device->flush();
  if (check) reportWriteFailure(unit, result.failure);
}

void writePendingLineEnd(OutputUnit& unit) {
  if (unit.linePending) writeUnchecked(unit, kLineEnd);
}

}  // namespace roofspan
