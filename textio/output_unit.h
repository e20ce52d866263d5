#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/device.h"

namespace roofspan {

// Bytes of one record buffer, and of the largest piece written to a device at once.
inline constexpr std::size_t kRecordBufferSize = 132;

// The output side of one device: the record being built and the line end it owes.
struct OutputUnit {
  std::string_view name = "CON";  // shown in error reports
  OutputDevice* device = nullptr;
  char buffer[kRecordBufferSize] = {};
  std::size_t count = 0;          // bytes in the buffer
  std::size_t recordLength = 0;   // characters of the current record, control included
  std::size_t pendingBlanks = 0;  // blanks owed by gaps
  bool linePending = false;       // a record's line end is still owed
  bool held = false;              // that record ended with hold
  bool pieceWritten = false;      // the current record's control character is used
};

// Appends characters to the current record, after the blanks owed to it.
void putText(OutputUnit& unit, std::string_view text);

// Owes n more blanks, written only if further characters follow in the record.
void addGap(OutputUnit& unit, std::size_t n);

// Ends the current record; the next character starts a record with its own control.
void lineBreak(OutputUnit& unit);

// Ends the last record of an output statement, with hold to keep the cursor there.
void endRecord(OutputUnit& unit, bool hold);

// Writes one record of bare character items, at most 79 characters a record.
void writeCharItems(OutputUnit& unit, std::initializer_list<std::string_view> items);

// Writes CR LF if a line end is owed; the flags stay as they are.
void writePendingLineEnd(OutputUnit& unit);

}  // namespace roofspan
