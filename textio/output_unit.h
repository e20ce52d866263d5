#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/device.h"
#include "textio/byte_runs.h"

namespace roofspan {

// Bytes of one record buffer, and of the largest piece written to a device at once.
inline constexpr std::size_t kRecordBufferSize = 132;

// Room before the record buffer for the bytes a record's control character sends,
// which then leave in one write with the record's first piece, without a copy.
inline constexpr std::size_t kControlRoom = 8;

// The output side of one device: the record being built and the line end it owes.
struct OutputUnit {
  std::string_view name = "CON";  // shown in error reports
  OutputDevice* device = nullptr;
  char storage[kControlRoom + kRecordBufferSize] = {};  // the control room, then the buffer
  std::size_t count = 0;                                // bytes in the buffer
  std::size_t recordLength = 0;   // characters of the current record, control included
  std::size_t pendingBlanks = 0;  // blanks owed by gaps
  bool linePending = false;       // a record's line end is still owed
  bool held = false;              // that record ended with hold
  bool pieceWritten = false;      // the current record's control character is used
  bool lastWriter = false;        // its device took bytes last, of all units
  bool bufferShared = false;      // the console's input reads into this buffer too
};

// What a record's control character sends before its text.
[[gnu::always_inline]] constexpr std::string_view controlBytes(char control, bool linePending) {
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

// The record buffer of the unit, after its control room.
inline char* recordBuffer(OutputUnit& unit) { return unit.storage + kControlRoom; }

// putText for text that may fill the record buffer: the full buffer leaves as a
// piece at once, and the text goes on in a new piece.
void putTextInPieces(OutputUnit& unit, std::string_view text);

// The place of the next n characters of the record (n at least 1), after the blanks
// owed to it, which are written now unless the caller writes them itself; nullptr,
// with nothing taken, when the blanks and the n characters would fill the buffer.
// The caller writes all n characters.
inline char* takeRecordSpace(OutputUnit& unit, std::size_t n, bool writeBlanks = true) {
  const std::size_t start = unit.count;
  const std::size_t blanks = unit.pendingBlanks;
  const std::size_t end = start + blanks + n;
  if (end >= kRecordBufferSize) return nullptr;
  // The counts are set before the bytes: a byte store may alias them, a load after it
  // would have to read them again.
  unit.recordLength += end - start;
  unit.count = end;
  unit.pendingBlanks = 0;
  char* to = recordBuffer(unit) + start;
  if (writeBlanks) fillRun(to, ' ', blanks);
  return to + blanks;
}

// Appends characters to the current record, after the blanks owed to it.
inline void putText(OutputUnit& unit, std::string_view text) {
  if (text.empty()) return;
  // Most text leaves room in the buffer and is copied straight in without a write.
  char* to = takeRecordSpace(unit, text.size());
  if (to == nullptr) return putTextInPieces(unit, text);
  copyRun(to, text.data(), text.size());
}

// Owes n more blanks, written only if further characters follow in the record.
inline void addGap(OutputUnit& unit, std::size_t n) { unit.pendingBlanks += n; }

// Ends the current record; the next character starts a record with its own control.
void lineBreak(OutputUnit& unit);

// Ends the last record of an output statement, with hold to keep the cursor there.
void endRecord(OutputUnit& unit, bool hold);

// Writes one record of bare character items, at most 79 characters a record.
void writeCharItems(OutputUnit& unit, std::initializer_list<std::string_view> items);

// Writes bytes outside any record: control bytes, the pause's and the stop's texts,
// the line ends owed at the end; checked like every write.
void writeOutsideRecord(OutputUnit& unit, std::string_view bytes);

// Writes out what the unit's device still holds back; with check, a failure ends the
// program as a failed write of the unit does.
void flushUnit(OutputUnit& unit, bool check);

// Writes CR LF if a line end is owed; the flags stay as they are.
void writePendingLineEnd(OutputUnit& unit);

}  // namespace roofspan
