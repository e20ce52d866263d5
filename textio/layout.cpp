#include "textio/layout.h"

#include "textio/field_format.h"

namespace roofspan {
namespace {

// The state of one walk: the values not yet taken, and whether hold was seen.
struct Walk {
  OutputUnit& unit;
  const FieldValue* nextValue;
  const FieldValue* endOfValues;
  bool hold = false;
};

// Writes any field with the value, exactly its width, as text of the record.
void writeField(OutputUnit& unit, const LayoutElement& element, const FieldValue& value) {
  char bytes[kMaxFieldWidth];
  const std::size_t width = element.count < kMaxFieldWidth ? element.count : kMaxFieldWidth;
  switch (element.kind) {
    case ElementKind::Fixed:
      writeFixedField(value.real, width, element.decimals, bytes);
      break;
    case ElementKind::Integer:
      writeIntegerField(value.integer, width, bytes);
      break;
    default:
      writeTextField(value.text, width, bytes);
      break;
  }
  putText(unit, {bytes, width});
}

bool walkElements(Walk& walk, Layout elements);

// Most elements take a few instructions; a call for each would cost as much again,
// so the walk of one element is always inlined into the loops below.

// Walks one element; false when a field found no value left, which ends the walk of
// the whole layout there.
[[gnu::always_inline]] inline bool walkElement(Walk& walk, const LayoutElement& element) {
  switch (element.kind) {
    case ElementKind::Literal:
      putText(walk.unit, element.literal);
      return true;
    case ElementKind::Gap:
      addGap(walk.unit, element.count);
      return true;
    case ElementKind::LineBreak:
      lineBreak(walk.unit);
      return true;
    case ElementKind::Hold:
      walk.hold = true;
      return true;
    case ElementKind::Repeat:  // a group within a group
      for (std::size_t i = 0; i < element.count; ++i) {
        if (!walkElements(walk, element.group)) return false;
      }
      return true;
    default:  // a field of any kind
      if (walk.nextValue == walk.endOfValues) return false;
      writeField(walk.unit, element, *walk.nextValue++);
      return true;
  }
}

// Walks the elements in order, a repeat group standing for its elements k times in
// a row. The groups of a layout's own elements are walked here in a loop: a row
// record repeats its columns, and a call per column would cost more than the column.
bool walkElements(Walk& walk, Layout elements) {
  for (const LayoutElement& element : elements) {
    if (element.kind != ElementKind::Repeat) {
      if (!walkElement(walk, element)) return false;
      continue;
    }
    for (std::size_t i = 0; i < element.count; ++i) {
      for (const LayoutElement& inner : element.group) {
        if (!walkElement(walk, inner)) return false;
      }
    }
  }
  return true;
}

}  // namespace

void writeLayout(OutputUnit& unit, Layout elements, std::span<const FieldValue> values) {
  Walk walk{unit, values.data(), values.data() + values.size()};
  static_cast<void>(walkElements(walk, elements));  // a walk cut short still ends its record
  endRecord(unit, walk.hold);
}

}  // namespace roofspan
