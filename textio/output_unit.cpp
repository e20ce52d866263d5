#include "textio/output_unit.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "textio/run_time_error.h"

namespace roofspan {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

static_assert(kControlRoom >= unit_detail::controlBytes('1', true).size,
              "the longest control bytes");

// Before a unit collects bytes, what the unit that wrote last holds goes out, so that
// everything the user sees keeps its order.
void takeTurn(OutputUnit& unit) {
  OutputUnit* last = unit.order->last;
  unit.order->last = &unit;
  unit.current = true;
  if (last == nullptr || last == &unit) return;
  last->current = false;
  flushUnit(*last, true);
}

}  // namespace

void startUnit(OutputUnit& unit, WriteOrder& order, std::string_view name, OutputDevice* device,
               bool inBlocks) {
  if (unit.order != nullptr && unit.order->last == &unit) unit.order->last = nullptr;
  unit.order = &order;
  unit.name = name;
  unit.device = device;
  unit.inBlocks = inBlocks;
  unit.current = false;
  unit.linePending = false;
  unit.held = false;
  unit.used = 0;
  unit.unsentAtRead = 0;
}

// A write cut short by an interruption ends the run by it, even on its way out after a
// report: the parent is to see the signal.
void raiseWriteFailure(const OutputUnit& unit, WriteFailure failure) {
  if (failure == WriteFailure::Interrupted) raiseInterruption();
  if (failure == WriteFailure::None || unit.order->reportWritten) return;
  raiseRunTimeError(
      failure == WriteFailure::NoSpace ? ErrorCode::NoSpaceLeft : ErrorCode::WriteLocked,
      unit.name);
}

namespace unit_detail {

void prepareBlock(OutputUnit& unit) {
  if (!unit.current) takeTurn(unit);
  if (unit.used >= kOutputBlockSize) sendFullBlock(unit);
}

// The bytes a failure left unwritten are dropped, those carried over with them, so
// that the way out does not try them again.
void sendFullBlock(OutputUnit& unit) {
  const std::size_t rest = unit.used - kOutputBlockSize;
  unit.unsentAtRead =
      unit.unsentAtRead > kOutputBlockSize ? unit.unsentAtRead - kOutputBlockSize : 0;
  const WriteResult result = unit.device->write(unit.block, kOutputBlockSize);
  if (result.written < kOutputBlockSize) {
    unit.used = unit.unsentAtRead = 0;
    return raiseWriteFailure(unit, result.failure);
  }
  std::memmove(unit.block, unit.block + kOutputBlockSize, rest);
  unit.used = rest;
}

void sendBlock(OutputUnit& unit) {
  const std::size_t size = unit.used;
  if (size == 0) return;
  unit.used = unit.unsentAtRead = 0;
  const WriteResult result = unit.device->write(unit.block, size);
  if (result.written < size) raiseWriteFailure(unit, result.failure);
}

}  // namespace unit_detail

void writeCharItems(OutputUnit& unit, std::initializer_list<std::string_view> items) {
  constexpr std::size_t kRoom = 79;
  static_assert(kRoom < kRecordBufferSize);
  // Each record starts with the blank it owes, which becomes its control character;
  // an empty record is that blank alone.
  char* text = startRecord(unit, ' ');
  std::size_t size = 0;
  for (std::string_view item : items) {
    while (item.size() >= kRoom - size) {
      const std::size_t part = kRoom - size;
      std::memcpy(text + size, item.data(), part);
      item.remove_prefix(part);
      lineBreak(unit, kRoom);
      text = startRecord(unit, ' ');
      size = 0;
    }
    if (!item.empty()) std::memcpy(text + size, item.data(), item.size());
    size += item.size();
  }
  endRecord(unit, size, false);
}

void writeOutsideRecord(OutputUnit& unit, std::string_view bytes) {
  if (bytes.empty()) return;
  if (!unit.current) takeTurn(unit);
  while (!bytes.empty()) {
    if (unit.used >= kOutputBlockSize) unit_detail::sendFullBlock(unit);
    const std::size_t part = std::min(bytes.size(), kOutputBlockSize - unit.used);
    std::memcpy(unit.block + unit.used, bytes.data(), part);
    unit.used += part;
    bytes.remove_prefix(part);
  }
  if (!unit.inBlocks) unit_detail::sendBlock(unit);
}

void flushUnit(OutputUnit& unit, bool check) {
  if (unit.device == nullptr) return;  // a unit never started
  const std::size_t size = unit.used;
  unit.used = unit.unsentAtRead = 0;
  WriteResult result;
  if (size > 0) result = unit.device->write(unit.block, size);
  if (result.written == size) result = unit.device->flush();
  if (check) raiseWriteFailure(unit, result.failure);
}

void flushWriteOrder(WriteOrder& order, bool check) {
  if (order.last != nullptr) flushUnit(*order.last, check);
}

void writePendingLineEnd(OutputUnit& unit) {
  if (unit.linePending) writeOutsideRecord(unit, kLineEnd);
}

void sendBeforeRead(WriteOrder& order, bool inputIsFile) {
  if (order.last == nullptr) return;
  if (!inputIsFile) return flushUnit(*order.last, true);
  order.last->unsentAtRead = order.last->used;
}

void sendBytesBeforeRead(WriteOrder& order) {
  OutputUnit* unit = order.last;
  if (unit == nullptr || unit->unsentAtRead == 0) return;
  const std::size_t size = unit->unsentAtRead;
  unit->unsentAtRead = 0;
  const WriteResult result = unit->device->write(unit->block, size);
  if (result.written < size) {
    unit->used = 0;
    return raiseWriteFailure(*unit, result.failure);
  }
  unit->used -= size;
  std::memmove(unit->block, unit->block + size, unit->used);
}

}  // namespace roofspan
