#include "textio/output_unit.h"

#include <cstring>
#include <string_view>

#include "textio/byte_runs.h"
#include "textio/run_time_error.h"

namespace roofspan {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The unit whose device took bytes last, of all units.
OutputUnit* lastWriter = nullptr;

// Called before the unit's device takes bytes: what another unit's device holds back
// goes out first, so that everything the user sees keeps its order.
[[gnu::always_inline]] inline void unitWrites(OutputUnit& unit) {
  if (lastWriter == &unit) [[likely]]
    return;
  OutputUnit* last = lastWriter;
  lastWriter = &unit;
  if (last != nullptr) flushUnit(*last, true);
}

// The carriage control: what a record's control character sends in front of its
// text, with the line end the record before it still owes or without.
constexpr std::string_view controlBytes(char control, bool linePending) {
  switch (control) {
    case '0':
      return linePending ? "\r\n\r\n" : "\r\n";
    case '1':
      return "\r\n\f\b \r";
    case '+':
      return "\r";
    default:  // ' ' and any other character
      return linePending ? kLineEnd : "";
  }
}

static_assert(kControlRoom >= controlBytes('1', true).size(), "the longest control bytes");

// A failed write of the unit ends the program; any other failure loses the rest of
// the bytes and output goes on.
void reportWriteFailure(const OutputUnit& unit, WriteFailure failure) {
  if (failure == WriteFailure::NoSpace) runTimeError(ErrorCode::NoSpaceLeft, unit.name);
  if (failure == WriteFailure::AccessDenied) runTimeError(ErrorCode::WriteLocked, unit.name);
}

[[gnu::always_inline]] inline void writeChecked(OutputUnit& unit, const char* bytes,
                                                std::size_t size) {
  if (size == 0) return;
  unitWrites(unit);
  WriteResult result = unit.device->write(bytes, size);
  if (result.written < size) reportWriteFailure(unit, result.failure);
}

// The record's piece: unchanged after a held record, whose line it continues, control
// character and all. Otherwise the control character's bytes take its place, put in
// front of the text in the control room so that both leave in one write; control
// bytes with no text after them are written without the check, as control bytes
// always are.
void writeRecord(OutputUnit& unit, std::size_t size) {
  char* const buffer = recordBuffer(unit);
  if (unit.held) return writeChecked(unit, buffer, size);
  const char control = buffer[0];
  const std::string_view bytes = controlBytes(control, unit.linePending);
  if (size == 1) return writeUnchecked(unit, bytes);
  char* const start = buffer + 1 - bytes.size();
  copyRun(start, bytes.data(), bytes.size());
  writeChecked(unit, start, bytes.size() + size - 1);
  buffer[0] = control;  // the buffer keeps the record's bytes, as input may share it
}

}  // namespace

void forgetLastWriter() { lastWriter = nullptr; }

void lineBreak(OutputUnit& unit, std::size_t size) {
  writeRecord(unit, size);
  unit.linePending = true;
  unit.held = false;
}

void endRecord(OutputUnit& unit, std::size_t size, bool hold) {
  lineBreak(unit, size);
  unit.held = hold;
}

void writeCharItems(OutputUnit& unit, std::initializer_list<std::string_view> items) {
  constexpr std::size_t kRoom = 79;
  static_assert(1 + kRoom <= kRecordBufferSize);
  char* const buffer = recordBuffer(unit);
  // Each record starts with the blank it owes, which becomes its control character;
  // an empty record is that blank alone.
  std::size_t size = 1;
  buffer[0] = ' ';
  for (std::string_view item : items) {
    while (item.size() >= kRoom + 1 - size) {
      const std::size_t part = kRoom + 1 - size;
      std::memcpy(buffer + size, item.data(), part);
      item.remove_prefix(part);
      lineBreak(unit, kRoom + 1);
      size = 1;
      buffer[0] = ' ';
    }
    if (!item.empty()) std::memcpy(buffer + size, item.data(), item.size());
    size += item.size();
  }
  endRecord(unit, size, false);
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
