#include "textio/output_unit.h"

#include <cstring>
#include <string_view>

#include "textio/run_time_error.h"
#include "textio/units.h"

namespace roofspan {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Every write that loses bytes ends the program: a full device with F6422, any other
// failure with F6421. The first failure is the one reported; the program is then on
// its way out, and the last line ends it writes are not checked again.
void reportWriteFailure(const OutputUnit& unit, WriteFailure failure) {
  if (failure == WriteFailure::None || writeFailureReported()) return;
  markWriteFailureReported();
  runTimeError(failure == WriteFailure::NoSpace ? ErrorCode::NoSpaceLeft : ErrorCode::WriteLocked,
               unit.name);
}

[[gnu::always_inline]] inline void writeChecked(OutputUnit& unit, const char* bytes,
                                                std::size_t size) {
  if (size == 0) return;
  unitWrites(unit);
  WriteResult result = unit.device->write(bytes, size);
  if (result.written < size) reportWriteFailure(unit, result.failure);
}

static_assert(kControlRoom >= 6, "the longest run of control bytes, that of a new page");

// The first piece of a record, of size bytes: the control character's bytes take its
// place, put in front of the text in the control room, and both go to the device in
// one write.
[[gnu::always_inline]] inline void writeFirstPiece(OutputUnit& unit, std::size_t size) {
  char* const buffer = recordBuffer(unit);
  const char control = buffer[0];
  std::string_view bytes = controlBytes(control, unit.linePending);
  if (size == 1) return writeOutsideRecord(unit, bytes);
  char* const start = buffer + 1 - bytes.size();
  copyRun(start, bytes.data(), bytes.size());
  writeChecked(unit, start, bytes.size() + size - 1);
  buffer[0] = control;  // the buffer keeps the record's bytes, as input may share it
}

[[gnu::always_inline]] inline void writePiece(OutputUnit& unit) {
  std::size_t size = unit.count;
  unit.count = 0;
  bool first = !unit.held && !unit.pieceWritten && size > 0;
  unit.pieceWritten = true;
  if (first) return writeFirstPiece(unit, size);
  writeChecked(unit, recordBuffer(unit), size);
}

void copyByte(OutputUnit& unit, char c) {
  recordBuffer(unit)[unit.count++] = c;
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
    fill(recordBuffer(unit) + unit.count, part);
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

void writeOutsideRecord(OutputUnit& unit, std::string_view bytes) {
  writeChecked(unit, bytes.data(), bytes.size());
}

void flushUnit(OutputUnit& unit, bool check) {
  WriteResult result = unit.device->flush();
  if (check) reportWriteFailure(unit, result.failure);
}

void writePendingLineEnd(OutputUnit& unit) {
  if (unit.linePending) writeOutsideRecord(unit, kLineEnd);
}

}  // namespace roofspan
