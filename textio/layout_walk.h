#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "platform/device.h"
#include "textio/byte_runs.h"
#include "textio/field_format.h"
#include "textio/layout.h"
#include "textio/output_unit.h"

namespace roofspan {

// writeLayout for a layout that is constant data known when the program is compiled,
// such as a table's row record. A record of literals, gaps and fixed and integer fields
// has the same number of bytes whatever its values, so where they fit in the record
// buffer the elements go straight into place, each one's kind, width and text known
// in advance; any other case is the walk of writeLayout.
namespace layout_walk {

// The number of elements of a layout with its repeat groups written out.
consteval std::size_t flatSize(Layout elements) {
  std::size_t size = 0;
  for (const LayoutElement& element : elements) {
    size += element.kind == ElementKind::Repeat ? element.count * flatSize(element.group) : 1;
  }
  return size;
}

// Puts the elements, repeat groups written out, at to; returns the end.
consteval LayoutElement* appendFlat(LayoutElement* to, Layout elements) {
  for (const LayoutElement& element : elements) {
    if (element.kind != ElementKind::Repeat) {
      *to++ = element;
      continue;
    }
    for (std::size_t i = 0; i < element.count; ++i) to = appendFlat(to, element.group);
  }
  return to;
}

// A layout with its repeat groups written out: the same elements in the same order.
template <std::size_t N>
consteval std::array<LayoutElement, N> flattened(Layout elements) {
  std::array<LayoutElement, N> flat{};
  appendFlat(flat.data(), elements);
  return flat;
}

template <const auto& kLayout>
inline constexpr auto kFlatLayout = flattened<flatSize(kLayout)>(kLayout);

// What a flat layout writes when every element goes into place.
struct PlacedRecord {
  bool placeable = true;        // one record of literals, gaps, hold, fixed and integer
                                // fields 1 to 64 wide
  bool direct = true;           // records of those, each begun by a literal, its control
  std::size_t fields = 0;       // the values it takes
  std::size_t bytes = 0;        // up to its last character, after the blanks owed before it
  std::size_t trailingGap = 0;  // blanks of gaps after the last character, owed on
  char control = 0;             // the first record's control character
  std::size_t directBytes = 0;  // written straight into a device, but the first control
                                // character's bytes and place
};

consteval PlacedRecord placedRecord(Layout elements) {
  PlacedRecord record;
  bool recordStart = true;  // the next element begins a record
  bool first = true;        // in the first record
  for (const LayoutElement& element : elements) {
    if (recordStart && (element.kind != ElementKind::Literal || element.literal.empty())) {
      record.placeable = record.direct = false;
    } else if (recordStart && first) {
      record.control = element.literal[0];
    } else if (recordStart) {
      record.directBytes += controlBytes(element.literal[0], true).size() - 1;
    }
    std::size_t size = 0;
    switch (element.kind) {
      case ElementKind::Literal:
        size = element.literal.size();
        break;
      case ElementKind::Gap:
        record.trailingGap += element.count;
        continue;
      case ElementKind::Hold:
        continue;
      case ElementKind::LineBreak:
        record.placeable = false;  // the record buffer takes one record at a time
        record.trailingGap = 0;    // a record's last gaps are dropped
        recordStart = true;
        first = false;
        continue;
      case ElementKind::Fixed:
      case ElementKind::Integer:
        record.placeable =
            record.placeable && element.count >= 1 && element.count <= kMaxFieldWidth;
        record.direct = record.direct && element.count >= 1 && element.count <= kMaxFieldWidth;
        ++record.fields;
        size = element.count;
        break;
      default:
        record.placeable = record.direct = false;
        continue;
    }
    if (size == 0) continue;  // an empty literal writes nothing, the blanks stay owed
    record.bytes += record.trailingGap + size;
    record.directBytes += record.trailingGap + size;
    record.trailingGap = 0;
    recordStart = false;
  }
  // A closing line break leaves an empty record, which ends with a line end owed.
  if (recordStart && !first) record.directBytes += controlBytes(' ', true).size();
  record.placeable = record.placeable && record.bytes > 0;
  record.direct = record.direct && record.control != 0;
  return record;
}

// The state of a walk into place: the next byte, the blanks owed, the next value.
struct Placing {
  char* at;
  std::size_t blanks;
  const FieldValue* value;
  bool hold = false;
};

// Puts one element of a placeable layout into place.
[[gnu::always_inline]] inline void placeElement(Placing& placing, const LayoutElement& element) {
  std::size_t size = element.count;
  switch (element.kind) {
    case ElementKind::Literal:
      size = element.literal.size();
      if (size == 0) return;
      fillRun(placing.at, ' ', placing.blanks);
      copyRun(placing.at + placing.blanks, element.literal.data(), size);
      break;
    case ElementKind::Gap:
      placing.blanks += element.count;
      return;
    case ElementKind::Hold:
      placing.hold = true;
      return;
    case ElementKind::Integer:
      fillRun(placing.at, ' ', placing.blanks);
      writeIntegerField(placing.value++->integer, size, placing.at + placing.blanks);
      break;
    default:  // Fixed
      fillRun(placing.at, ' ', placing.blanks);
      writeFixedField(placing.value++->real, size, element.decimals, placing.at + placing.blanks);
      break;
  }
  placing.at += placing.blanks + size;
  placing.blanks = 0;
}

// Puts every element of the layout into place, in order.
template <const auto& kElements, std::size_t... I>
[[gnu::always_inline]] inline void placeElements(Placing& placing, std::index_sequence<I...>) {
  (placeElement(placing, kElements[I]), ...);
}

// Puts element I of a layout of records straight into a device: a line break ends a
// record, dropping the gaps it owes, and the control character that begins the next
// record has its bytes in its place; after a closing line break comes the line end
// of the empty record it leaves.
template <const auto& kElements, std::size_t I>
[[gnu::always_inline]] inline void placeInRecords(Placing& placing) {
  static constexpr const LayoutElement& kElement = kElements[I];
  if constexpr (kElement.kind == ElementKind::LineBreak) {
    placing.blanks = 0;
    if constexpr (I + 1 == kElements.size()) {
      static constexpr std::string_view kLineEnd = controlBytes(' ', true);
      copyRun(placing.at, kLineEnd.data(), kLineEnd.size());
      placing.at += kLineEnd.size();
    }
  } else if constexpr (I > 0 && kElements[I - 1].kind == ElementKind::LineBreak) {
    static constexpr std::string_view kControl = controlBytes(kElement.literal[0], true);
    char* const start = placing.at;
    placing.at += kControl.size() - 1;
    placeElement(placing, kElement);
    copyRun(start, kControl.data(), kControl.size());
  } else {
    placeElement(placing, kElement);
  }
}

template <const auto& kElements, std::size_t... I>
[[gnu::always_inline]] inline void placeRecords(Placing& placing, std::index_sequence<I...>) {
  (placeInRecords<kElements, I>(placing), ...);
}

// Writes the records of a direct layout straight into the device's room, the first
// with the bytes its control character sends now, then the text. The unit must be in
// no record and owe nothing, and be the last to have written, so that nothing else has
// to go out first; its buffer must not be the input's, which would otherwise see the
// records. False, with nothing written, where any of that does not hold.
template <const auto& kElements, const PlacedRecord& kRecord>
[[gnu::always_inline]] inline bool placeInDevice(OutputUnit& unit,
                                                 std::span<const FieldValue> values) {
  if (!unit.lastWriter || unit.bufferShared || unit.held || unit.count != 0 ||
      unit.recordLength != 0 || unit.pendingBlanks != 0 || values.size() < kRecord.fields)
      [[unlikely]] {
    return false;
  }
  const std::string_view control = controlBytes(kRecord.control, unit.linePending);
  const std::size_t size = control.size() - 1 + kRecord.directBytes;
  OutputDevice& device = *unit.device;
  if (control.empty() || device.roomSize() < size) [[unlikely]]
    return false;
  // The first record goes in with its control character where its last control byte goes.
  Placing placing{device.roomStart() + control.size() - 1, 0, values.data()};
  placeRecords<kElements>(placing, std::make_index_sequence<kElements.size()>{});
  copyRun(device.roomStart(), control.data(), control.size());
  device.takeRoom(size);
  unit.linePending = true;
  unit.held = placing.hold;
  return true;
}

}  // namespace layout_walk

// Writes one output statement of the constant layout kLayout straight into place,
// where it can; false, with nothing written, where only writeLayout's walk can.
template <const auto& kLayout>
[[gnu::always_inline]] inline bool placeLayout(OutputUnit& unit,
                                               std::span<const FieldValue> values) {
  using namespace layout_walk;
  static constexpr const auto& kElements = kFlatLayout<kLayout>;
  static constexpr PlacedRecord kRecord = placedRecord(kElements);
  if constexpr (kRecord.direct) {
    if (placeInDevice<kElements, kRecord>(unit, values)) return true;
  }
  if constexpr (kRecord.placeable) {
    const std::size_t start = unit.count;
    const std::size_t end = start + unit.pendingBlanks + kRecord.bytes;
    // The bytes leave the buffer not full, and every field has its value.
    if (end < kRecordBufferSize && values.size() >= kRecord.fields) {
      Placing placing{recordBuffer(unit) + start, unit.pendingBlanks, values.data()};
      placeElements<kElements>(placing, std::make_index_sequence<kElements.size()>{});
      unit.count = end;
      unit.recordLength += end - start;
      unit.pendingBlanks = kRecord.trailingGap;
      endRecord(unit, placing.hold);
      return true;
    }
  }
  return false;
}

// writeLayout for the constant layout kLayout (see above). A row record is a handful
// of stores once inlined into its row writer, which it always is.
template <const auto& kLayout>
[[gnu::always_inline]] inline void writeLayout(OutputUnit& unit,
                                               std::span<const FieldValue> values) {
  if (!placeLayout<kLayout>(unit, values)) writeLayout(unit, kLayout, values);
}

// Writes one output statement of the constant layout kLayout, which takes no values.
template <const auto& kLayout>
void writeConstantLayout(OutputUnit& unit) {
  writeLayout<kLayout>(unit, {});
}

// A writer of one constant layout without values, as a table keeps its headings.
using LayoutWriter = void (*)(OutputUnit& unit);

}  // namespace roofspan
