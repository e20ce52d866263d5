#include "textio/layout.h"

#include "textio/byte_runs.h"
#include "textio/field_format.h"
#include "textio/field_in_place.h"

namespace roofspan {
namespace {

// The field for the value, its characters in the scratch or the value.
FieldPiece fieldPiece(const LayoutElement& element, const FieldValue& value,
                      FieldScratch& scratch) {
  switch (element.kind) {
    case ElementKind::Fixed:
      return fixedPiece(value.real, element.count, element.decimals, scratch);
    case ElementKind::Integer:
      return integerPiece(value.integer, element.count, scratch);
    default:
      return textPiece(value.text, element.count);
  }
}

// Writes any field with the value through the unit: its justifying blanks are owed
// like a gap, and its characters follow.
void writeField(OutputUnit& unit, const LayoutElement& element, const FieldValue& value) {
  FieldScratch scratch;  // no initialisation: only the field's characters are written
  FieldPiece piece = fieldPiece(element, value, scratch);
  addGap(unit, piece.leadingBlanks);
  putText(unit, piece.text);
}

// The values of a walk not yet taken, and whether hold was seen.
struct WalkValues {
  const FieldValue* next;
  const FieldValue* end;
  bool hold = false;
};

bool walkElements(OutputUnit& unit, Layout elements, WalkValues& values);

// The record under construction, held in locals while a layout is walked: every byte
// stored into the buffer could alias the unit's counts, which would then be read
// again after each store. The unit is brought up to date before anything else
// touches it and read back after.
struct Cursor {
  char* at;                  // the next byte of the record buffer
  char* full;                // the end of the record buffer
  std::size_t blanks;        // owed by gaps
  std::size_t lengthBefore;  // characters of the record that already left the buffer

  explicit Cursor(OutputUnit& unit) { load(unit); }
  void load(OutputUnit& unit) {
    at = recordBuffer(unit) + unit.count;
    full = recordBuffer(unit) + kRecordBufferSize;
    blanks = unit.pendingBlanks;
    lengthBefore = unit.recordLength - unit.count;
  }
  void store(OutputUnit& unit) const {
    unit.count = static_cast<std::size_t>(at - recordBuffer(unit));
    unit.recordLength = lengthBefore + unit.count;
    unit.pendingBlanks = blanks;
  }
  // The place of n characters after the blanks, taken, or nullptr when the blanks and
  // the n characters would fill the buffer and must go through the unit.
  char* take(std::size_t n) {
    char* to = at;
    if (blanks + n >= static_cast<std::size_t>(full - to)) return nullptr;
    at = to + blanks + n;
    blanks = 0;
    return to;
  }
};

// Fixed and integer fields always fill their whole width, so where the width leaves
// the buffer not full they go straight into the record with the blanks owed before
// them; true when the field was written so.
[[gnu::always_inline]] inline bool putFieldInPlace(Cursor& cursor, const LayoutElement& element,
                                                   const FieldValue& value) {
  const std::size_t width = element.count;
  if (width - 1 >= kMaxFieldWidth) return false;  // width 0 or above 64
  const std::size_t blanks = cursor.blanks;
  char* to = cursor.take(width);
  if (to == nullptr) return false;
  if (element.kind == ElementKind::Integer) {
    writeIntegerField(value.integer, blanks, width, to);
  } else {
    writeFixedField(value.real, blanks, width, element.decimals, to);
  }
  return true;
}

// A call of the unit's own functions: the cursor is written back before and read
// again after.
template <typename Call>
[[gnu::always_inline]] inline void throughUnit(OutputUnit& unit, Cursor& cursor, Call call) {
  cursor.store(unit);
  call();
  cursor.load(unit);
}

// Most elements take a few instructions; a call for each would cost as much again,
// so the walk of one element is always inlined into the loop below.

// Walks one element; false when a field found no value left, which ends the walk of
// the whole layout there.
[[gnu::always_inline]] inline bool walkElement(OutputUnit& unit, Cursor& cursor, WalkValues& values,
                                               const LayoutElement& element) {
  switch (element.kind) {
    case ElementKind::Literal: {
      const std::string_view text = element.literal;
      if (text.empty()) return true;  // nothing written, the blanks stay owed
      const std::size_t blanks = cursor.blanks;
      char* to = cursor.take(text.size());
      if (to == nullptr) {
        throughUnit(unit, cursor, [&] { putTextInPieces(unit, text); });
        return true;
      }
      fillRun(to, ' ', blanks);
      copyRun(to + blanks, text.data(), text.size());
      return true;
    }
    case ElementKind::Gap:
      cursor.blanks += element.count;
      return true;
    case ElementKind::LineBreak:
      throughUnit(unit, cursor, [&] { lineBreak(unit); });
      return true;
    case ElementKind::Hold:
      values.hold = true;
      return true;
    case ElementKind::Repeat: {  // a group within a group, walked by a call of its own
      bool complete = true;
      WalkValues inner = values;  // a copy, so that the walk's own values stay in registers
      throughUnit(unit, cursor, [&] {
        for (std::size_t i = 0; i < element.count && complete; ++i) {
          complete = walkElements(unit, element.group, inner);
        }
      });
      values = inner;
      return complete;
    }
    default: {
      if (values.next == values.end) return false;
      const FieldValue& value = *values.next++;
      if (element.kind != ElementKind::Text && putFieldInPlace(cursor, element, value)) {
        return true;
      }
      throughUnit(unit, cursor, [&] { writeField(unit, element, value); });
      return true;
    }
  }
}

// Walks the elements in order, a repeat group standing for its elements k times in
// a row. The groups of a layout's own elements are walked here in a loop: a row
// record repeats its columns, and a call per column would cost more than the column.
bool walkElements(OutputUnit& unit, Layout elements, WalkValues& values) {
  Cursor cursor(unit);
  WalkValues walk = values;
  bool complete = true;
  for (const LayoutElement& element : elements) {
    if (element.kind != ElementKind::Repeat) {
      complete = walkElement(unit, cursor, walk, element);
    } else {
      for (std::size_t i = 0; i < element.count && complete; ++i) {
        for (const LayoutElement& inner : element.group) {
          complete = walkElement(unit, cursor, walk, inner);
          if (!complete) break;
        }
      }
    }
    if (!complete) break;
  }
  cursor.store(unit);
  values = walk;
  return complete;
}

}  // namespace

void writeLayout(OutputUnit& unit, Layout elements, std::span<const FieldValue> values) {
  WalkValues walk{values.data(), values.data() + values.size()};
  static_cast<void>(walkElements(unit, elements, walk));  // a walk cut short still ends its record
  endRecord(unit, walk.hold);
}

}  // namespace roofspan
