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

// A run-time error report has been written, whatever its cause: the program is on its
// way out, and what its units still write then is not reported again.
bool reportWritten = false;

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

// Every write that loses bytes ends the program: a full device with F6422, any other
// failure with F6421, unless a report has been written already.
void reportWriteFailure(const OutputUnit& unit, WriteFailure failure) {
  if (failure == WriteFailure::None || reportWritten) return;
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

// The record's piece: unchanged after a held record, whose line it continues, control
// character and all. Otherwise the control character's bytes take its place, put in
// front of the text in the control room so that both leave in one write.
void writeRecord(OutputUnit& unit, std::size_t size) {
  char* const buffer = recordBuffer(unit);
  if (unit.held) return writeChecked(unit, buffer, size);
  const char control = buffer[0];
  const std::string_view bytes = controlBytes(control, unit.linePending);
  if (size == 1) return writeOutsideRecord(unit, bytes);
  char* const start = buffer + 1 - bytes.size();
  copyRun(start, bytes.data(), bytes.size());
  writeChecked(unit, start, bytes.size() + size - 1);
  buffer[0] = control;  // the buffer keeps the record's bytes, as input may share it
}

}  // namespace

void resetWriteState() {
  lastWriter = nullptr;
  reportWritten = false;
}

void markReportWritten() { reportWritten = true; }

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
