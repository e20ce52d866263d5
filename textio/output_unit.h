#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/device.h"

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
  bool linePending = false;                             // a record's line end is still owed
  bool held = false;                                    // that record ended with hold
};

// The record buffer of the unit, after its control room.
inline char* recordBuffer(OutputUnit& unit) { return unit.storage + kControlRoom; }

// Ends the current record, whose size bytes (at least one, its control character
// first) are in the record buffer: they go to the device as one piece, the control
// character replaced by its bytes, and the record's own line end is then owed. The
// characters that follow start a new record.
void lineBreak(OutputUnit& unit, std::size_t size);

// lineBreak for the last record of an output statement, with hold to keep the cursor
// right after it.
void endRecord(OutputUnit& unit, std::size_t size, bool hold);

// Writes one record of bare character items, at most 79 characters a record.
void writeCharItems(OutputUnit& unit, std::initializer_list<std::string_view> items);

// Writes bytes outside any record: control bytes, the pause's and the stop's texts,
// the line ends owed at the end; checked like every write.
void writeOutsideRecord(OutputUnit& unit, std::string_view bytes);

// Forgets which unit wrote last and any report written, as when the units are started
// afresh.
void resetWriteState();

// A run-time error report is being written: the program is on its way out, and no
// failed write of its units is reported from now on.
void markReportWritten();

// Writes out what the unit's device still holds back; with check, a failure ends the
// program as a failed write of the unit does.
void flushUnit(OutputUnit& unit, bool check);

// Writes CR LF if a line end is owed; the flags stay as they are.
void writePendingLineEnd(OutputUnit& unit);

}  // namespace roofspan
