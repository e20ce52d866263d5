#include "textio/output_unit.h"

#include "textio/run_time_error.h"

namespace roofspan {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Control bytes and everything that bypasses the write check go out here.
void writeUnchecked(OutputUnit& unit, std::string_view bytes) {
  if (!bytes.empty()) unit.device->write(bytes.data(), bytes.size());
}

void writeChecked(OutputUnit& unit, const char* bytes, std::size_t size) {
  if (size == 0) return;
  WriteResult result = unit.device->write(bytes, size);
  if (result.written >= size) return;
  if (result.failure == WriteFailure::NoSpace) runTimeError(ErrorCode::NoSpaceLeft, unit.name);
  if (result.failure == WriteFailure::AccessDenied) runTimeError(ErrorCode::WriteLocked, unit.name);
  // Any other failure loses the rest of the piece and output goes on.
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

void writePiece(OutputUnit& unit) {
  const char* bytes = unit.buffer;
  std::size_t size = unit.count;
  unit.count = 0;
  if (!unit.held && !unit.pieceWritten && size > 0) {
    writeUnchecked(unit, controlBytes(bytes[0], unit.linePending));
    ++bytes;
    --size;
  }
  unit.pieceWritten = true;
  writeChecked(unit, bytes, size);
}

void copyByte(OutputUnit& unit, char c) {
  unit.buffer[unit.count++] = c;
  ++unit.recordLength;
  if (unit.count == kRecordBufferSize) writePiece(unit);
}

}  // namespace

void putText(OutputUnit& unit, std::string_view text) {
  if (text.empty()) return;
  for (; unit.pendingBlanks > 0; --unit.pendingBlanks) copyByte(unit, ' ');
  for (char c : text) copyByte(unit, c);
}

void addGap(OutputUnit& unit, std::size_t n) { unit.pendingBlanks += n; }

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

void writePendingLineEnd(OutputUnit& unit) {
  if (unit.linePending) writeUnchecked(unit, kLineEnd);
}

}  // namespace roofspan
