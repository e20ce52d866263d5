#include "textio/layout.h"

#include "textio/field_format.h"

namespace roofspan {
namespace {

struct Walk {
  OutputUnit& unit;
  std::span<const FieldValue> values;
  std::size_t nextValue = 0;
  bool hold = false;
  bool stopped = false;  // a field found no value left
};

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

void writeField(Walk& walk, const LayoutElement& element) {
  if (walk.nextValue == walk.values.size()) {
    walk.stopped = true;
    return;
  }
  FieldScratch scratch;  // no initialisation: only the field's characters are written
  FieldPiece piece = fieldPiece(element, walk.values[walk.nextValue++], scratch);
  addGap(walk.unit, piece.leadingBlanks);
  putText(walk.unit, piece.text);
}

void walkElements(Walk& walk, Layout elements) {
  for (const LayoutElement& element : elements) {
    if (walk.stopped) return;
    switch (element.kind) {
      case ElementKind::Literal:
        putText(walk.unit, element.literal);
        break;
      case ElementKind::Gap:
        addGap(walk.unit, element.count);
        break;
      case ElementKind::LineBreak:
        lineBreak(walk.unit);
        break;
      case ElementKind::Hold:
        walk.hold = true;
        break;
      case ElementKind::Repeat:
        for (std::size_t i = 0; i < element.count; ++i) walkElements(walk, element.group);
        break;
      default:
        writeField(walk, element);
    }
  }
}

}  // namespace

void writeLayout(OutputUnit& unit, Layout elements, std::span<const FieldValue> values) {
  Walk walk{unit, values};
  walkElements(walk, elements);
  endRecord(unit, walk.hold);
}

}  // namespace roofspan
