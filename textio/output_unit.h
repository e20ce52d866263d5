#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "platform/device.h"

namespace roofspan {

// Bytes of one record buffer, and of the largest record written at once.
inline constexpr std::size_t kRecordBufferSize = 132;

// The most bytes a record's control character sends in front of its text.
inline constexpr std::size_t kControlRoom = 8;

// Bytes a unit hands its device at a time when it sends blocks: a multiple of the
// page, which a file takes with less work in the kernel than a block of any other size.
// 256 KiB, measured writing sessions to a file: 4 to 5 % less time than 64 KiB, 2 %
// less than 128 KiB, and 512 KiB slower again, as the block no longer stays in the
// core's own cache while it is filled and copied.
inline constexpr std::size_t kOutputBlockSize = std::size_t{256} * 1024;

// The unit's block holds one block and the one record that may begin before it is
// full: that record's bytes beyond the block go with the next.
inline constexpr std::size_t kBlockRoom = kOutputBlockSize + kControlRoom + kRecordBufferSize;

struct OutputUnit;

// The order in which the units of one run write: whatever a unit collected goes out
// before another unit collects bytes, so that everything the user sees keeps its order.
// Only the unit that wrote last can hold bytes not yet sent.
struct WriteOrder {
  OutputUnit* last = nullptr;
  // A run-time error report has been written, whatever its cause: the run is on its way
  // out, and what its units still fail to write is not reported again.
  bool reportWritten = false;
};

// The output side of one device: the bytes collected for it, and the line end the
// last record owes.
//
// Every record is built where it is sent from: in the unit's output block, right
// after the bytes collected before it and the bytes its control character sends, so
// that a record costs no copy. Where nobody watches the pieces arrive (a file, a
// pipe, a spooler) the bytes go to the device in blocks of exactly kOutputBlockSize,
// the rest carried over, and all of them whenever order matters; otherwise each record
// goes out as it ends, as a terminal shows it.
struct OutputUnit {
  std::string_view name = "CON";  // shown in error reports
  OutputDevice* device = nullptr;
  WriteOrder* order = nullptr;  // shared with the other units of the run
  bool inBlocks = false;        // the device takes large blocks rather than each record
  bool current = false;         // the unit wrote last, of all units
  bool linePending = false;     // a record's line end is still owed
  bool held = false;            // that record ended with hold
  std::size_t used = 0;         // bytes collected in the block
  // The first bytes collected, which a read of standard input left unsent: a report
  // sends them first, checked, as that read would have (see sendBeforeRead).
  std::size_t unsentAtRead = 0;
  // Only the bytes collected are ever read. The block starts on a cache line: the
  // kernel copies whole blocks from it, and copies from an aligned start run faster
  // (measured: 3 % of a session written to a file).
  // cppcheck-suppress uninitMemberVar
  alignas(64) char block[kBlockRoom];
};

// Readies the unit for a run on the device, with nothing collected and no line end owed;
// it takes its turns in the run's write order.
void startUnit(OutputUnit& unit, WriteOrder& order, std::string_view name, OutputDevice* device,
               bool inBlocks);

namespace unit_detail {

// What a record's control character sends in front of its text: up to kControlRoom
// bytes, stored whole, of which size count.
struct ControlBytes {
  char bytes[kControlRoom];
  std::size_t size;
};

// The carriage control, with the line end the record before still owes or without.
constexpr ControlBytes controlBytes(char control, bool linePending) {
  switch (control) {
    case '0':
      return linePending ? ControlBytes{"\r\n\r\n", 4} : ControlBytes{"\r\n", 2};
    case '1':
      return {"\r\n\f\b \r", 6};
    case '+':
      return {"\r", 1};
    default:  // ' ' and any other character
      return linePending ? ControlBytes{"\r\n", 2} : ControlBytes{"", 0};
  }
}

// Makes the unit the one writing, sending out first what another unit collected, and
// makes room in its block for a whole record.
void prepareBlock(OutputUnit& unit);

// Hands the first kOutputBlockSize bytes to the device and keeps the rest; a failure
// raises the write's run-time error.
void sendFullBlock(OutputUnit& unit);

// Hands the collected bytes to the device; a failure raises the write's run-time error.
void sendBlock(OutputUnit& unit);

}  // namespace unit_detail

// Starts a record whose control character is control, and returns where its text goes:
// up to kRecordBufferSize - 1 bytes, which lineBreak or endRecord then end. After a held
// record the control character is text of the line it continues; otherwise the bytes
// it sends take its place.
[[gnu::always_inline]] inline char* startRecord(OutputUnit& unit, char control) {
  using namespace unit_detail;
  if (!unit.current || unit.used >= kOutputBlockSize) [[unlikely]] {
    prepareBlock(unit);
  }
  char* const at = unit.block + unit.used;
  if (unit.held) {
    *at = control;
    unit.used += 1;
  } else {
    const ControlBytes sent = controlBytes(control, unit.linePending);
    std::memcpy(at, sent.bytes, kControlRoom);
    unit.used += sent.size;
  }
  return unit.block + unit.used;
}

// Ends the current record after size bytes of text; the record's own line end is then
// owed. The characters that follow start a new record.
[[gnu::always_inline]] inline void lineBreak(OutputUnit& unit, std::size_t size) {
  unit.used += size;
  unit.linePending = true;
  unit.held = false;
  if (!unit.inBlocks) unit_detail::sendBlock(unit);
}

// lineBreak for the last record of an output statement, with hold to keep the cursor
// right after it.
[[gnu::always_inline]] inline void endRecord(OutputUnit& unit, std::size_t size, bool hold) {
  lineBreak(unit, size);
  unit.held = hold;
}

// Ends the run as the write's failure asks: every write that loses bytes with its
// run-time error (F6422 for a full device, F6421 for any other), unless a report has
// been written already; an interrupted one with the interruption.
void raiseWriteFailure(const OutputUnit& unit, WriteFailure failure);

// Writes one record of bare character items, at most 79 characters a record.
void writeCharItems(OutputUnit& unit, std::initializer_list<std::string_view> items);

// Writes bytes outside any record: control bytes, the pause's and the stop's texts,
// the line ends owed at the end; checked like every write.
void writeOutsideRecord(OutputUnit& unit, std::string_view bytes);

// Sends what the unit collected and what its device still holds back; with check, a
// failure raises the write's run-time error.
void flushUnit(OutputUnit& unit, bool check);

// Sends what the units of the run still hold, as before a read of standard input or a
// command: only the unit that wrote last can hold any.
void flushWriteOrder(WriteOrder& order, bool check);

// Writes CR LF if a line end is owed; the flags stay as they are.
void writePendingLineEnd(OutputUnit& unit);

// Before standard input is read, what the units collected goes out, so that a program
// that answers the prompts sees each one. A regular file has every answer already and
// nobody waits: there the bytes stay, to leave in whole blocks, and only a report sends
// the ones collected before the read first (sendBytesBeforeRead), so that a failure to
// write them still ends the run with the report it would have had at the read.
void sendBeforeRead(WriteOrder& order, bool inputIsFile);

// Sends, checked as every write is, the bytes reads of a regular file left unsent; the
// rest stays.
void sendBytesBeforeRead(WriteOrder& order);

}  // namespace roofspan
