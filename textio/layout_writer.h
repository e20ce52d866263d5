#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "textio/byte_runs.h"
#include "textio/field_format.h"
#include "textio/layout.h"
#include "textio/output_unit.h"

namespace roofspan {

// The record writer. A layout is constant data, so where each of its characters goes
// is known when the program is compiled: every record becomes its constant bytes
// (literals and the blanks of gaps), copied into the unit's record buffer at once,
// with the fields written over their columns, then ended. The whole statement is
// unrolled; a row record is a handful of stores.
namespace layout_plan {

// The number of elements of a layout with its repeat groups written out.
consteval std::size_t flatSize(Layout elements) {
  std::size_t size = 0;
  for (const LayoutElement& element : elements) {
    size += element.kind == ElementKind::Repeat ? element.times * flatSize(element.group) : 1;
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
    for (std::size_t i = 0; i < element.times; ++i) to = appendFlat(to, element.group);
  }
  return to;
}

template <std::size_t N>
consteval std::array<LayoutElement, N> flattened(Layout elements) {
  std::array<LayoutElement, N> flat{};
  appendFlat(flat.data(), elements);
  return flat;
}

constexpr bool isField(ElementKind kind) {
  return kind == ElementKind::Fixed || kind == ElementKind::Integer || kind == ElementKind::Text;
}

consteval std::size_t countOf(Layout flat, ElementKind kind) {
  std::size_t n = 0;
  for (const LayoutElement& element : flat) n += element.kind == kind ? 1 : 0;
  return n;
}

consteval std::size_t fieldCount(Layout flat) {
  std::size_t n = 0;
  for (const LayoutElement& element : flat) n += isField(element.kind) ? 1 : 0;
  return n;
}

// One field of a record: its element and the column of its first byte.
struct FieldPlace {
  LayoutElement element;
  std::size_t column = 0;
};

// One record: its constant bytes up to its last character (the columns of its fields
// left for them), and its fields, those of the layout from firstField on.
struct RecordPlan {
  char bytes[kRecordBufferSize] = {};
  std::size_t length = 0;
  std::size_t firstField = 0;
  std::size_t fields = 0;
};

template <std::size_t kRecords, std::size_t kFields>
struct Plan {
  std::array<RecordPlan, kRecords> records{};
  std::array<FieldPlace, kFields + 1> fields{};  // one more, so that none is empty
  bool hold = false;                             // the statement ends with hold
  bool fits = true;                              // every record fits the record buffer
  bool widthsValid = true;                       // every field is 1 to kMaxFieldWidth columns
  bool controlConstant = true;                   // no record starts with a field
};

// Lays out the records: blanks owed by gaps go in only where a character follows in
// the same record, so a record's closing gaps write nothing; a record without
// characters is an empty record, a blank alone.
template <std::size_t kRecords, std::size_t kFields>
consteval Plan<kRecords, kFields> planOf(Layout flat) {
  Plan<kRecords, kFields> plan;
  std::size_t record = 0;
  std::size_t field = 0;
  std::size_t owed = 0;
  auto place = [&](std::size_t n) {  // the column of n more characters, or 0 if none fit
    RecordPlan& current = plan.records[record];
    const std::size_t start = current.length + owed;
    if (start + n > kRecordBufferSize) {
      plan.fits = false;
      return std::size_t{0};
    }
    for (std::size_t i = current.length; i < start; ++i) current.bytes[i] = ' ';
    current.length = start + n;
    owed = 0;
    return start;
  };
  for (const LayoutElement& element : flat) {
    RecordPlan& current = plan.records[record];
    switch (element.kind) {
      case ElementKind::Literal: {
        if (element.literal.empty()) break;
        const std::size_t column = place(element.literal.size());
        for (std::size_t i = 0; plan.fits && i < element.literal.size(); ++i) {
          current.bytes[column + i] = element.literal[i];
        }
        break;
      }
      case ElementKind::Gap:
        owed += element.blanks;
        break;
      case ElementKind::Hold:
        plan.hold = true;
        break;
      case ElementKind::LineBreak:
        owed = 0;
        plan.records[++record].firstField = field;
        break;
      default:  // a field
        plan.widthsValid =
            plan.widthsValid && element.width >= 1 && element.width <= kMaxFieldWidth;
        plan.fields[field] = {element, place(element.width)};
        plan.controlConstant = plan.controlConstant && plan.fields[field].column > 0;
        ++field;
        ++current.fields;
        break;
    }
  }
  for (RecordPlan& each : plan.records) {
    if (each.length > 0) continue;
    each.bytes[0] = ' ';
    each.length = 1;
  }
  return plan;
}

template <const auto& kLayout>
inline constexpr auto kFlat = flattened<flatSize(kLayout)>(kLayout);

template <const auto& kLayout>
inline constexpr auto kPlan = planOf<countOf(kFlat<kLayout>, ElementKind::LineBreak) + 1,
                                     fieldCount(kFlat<kLayout>)>(kFlat<kLayout>);

// The value type each field kind takes.
template <ElementKind kKind>
using ValueOf = std::conditional_t<
    kKind == ElementKind::Fixed, float,
    std::conditional_t<kKind == ElementKind::Integer, std::int32_t, std::string_view>>;

// Template arguments name whole plans and indices into them, never their parts:
// not every compiler takes a reference to a subobject as a template argument.

template <const auto& kPlan, typename Values, std::size_t... F>
constexpr bool valuesMatch(std::index_sequence<F...>) {
  return (std::is_same_v<std::remove_cvref_t<std::tuple_element_t<F, Values>>,
                         ValueOf<kPlan.fields[F].element.kind>> &&
          ...);
}

// Field F of the layout, written over its columns of the record.
template <const auto& kPlan, std::size_t F, typename Value>
[[gnu::always_inline]] inline void writeField(char* text, const Value& value) {
  static constexpr const FieldPlace& kField = kPlan.fields[F];
  char* const to = text + (kField.column - 1);  // the control character is column 0
  if constexpr (kField.element.kind == ElementKind::Fixed) {
    writeFixedField(value, kField.element.width, kField.element.decimals, to);
  } else if constexpr (kField.element.kind == ElementKind::Integer) {
    writeIntegerField(value, kField.element.width, to);
  } else {
    writeTextField(value, kField.element.width, to);
  }
}

template <const auto& kPlan, std::size_t kFirst, typename Values, std::size_t... F>
[[gnu::always_inline]] inline void writeFields([[maybe_unused]] char* text,
                                               [[maybe_unused]] const Values& values,
                                               std::index_sequence<F...>) {
  (writeField<kPlan, kFirst + F>(text, std::get<kFirst + F>(values)), ...);
}

// Record R of the layout: its control character, its other constant bytes, its fields
// over them, then its end.
template <const auto& kPlan, std::size_t R, typename Values>
[[gnu::always_inline]] inline void writeRecord(OutputUnit& unit, const Values& values) {
  static constexpr const RecordPlan& kRecord = kPlan.records[R];
  static constexpr std::size_t kText = kRecord.length - 1;
  char* const text = startRecord(unit, kRecord.bytes[0]);
  copyFixed<kText>(text, kRecord.bytes + 1);
  writeFields<kPlan, kRecord.firstField>(text, values, std::make_index_sequence<kRecord.fields>{});
  if constexpr (R + 1 < kPlan.records.size()) {
    lineBreak(unit, kText);
  } else {
    endRecord(unit, kText, kPlan.hold);
  }
}

template <const auto& kPlan, typename Values, std::size_t... R>
[[gnu::always_inline]] inline void writeRecords(OutputUnit& unit, const Values& values,
                                                std::index_sequence<R...>) {
  (writeRecord<kPlan, R>(unit, values), ...);
}

}  // namespace layout_plan

// Writes one output statement of the constant layout kLayout on the unit, with one
// value for each of its fields, in order.
template <const auto& kLayout, typename... Values>
[[gnu::always_inline]] inline void writeLayout(OutputUnit& unit, const Values&... values) {
  using namespace layout_plan;
  constexpr const auto& kThePlan = kPlan<kLayout>;
  static_assert(kThePlan.fits, "every record of a layout fits the 132-byte record buffer");
  static_assert(kThePlan.widthsValid, "every field is 1 to 64 columns wide");
  static_assert(kThePlan.controlConstant, "every record starts with its control character");
  static_assert(sizeof...(Values) == fieldCount(kFlat<kLayout>),
                "one value for each field of the layout");
  using ValueTuple = std::tuple<const Values&...>;
  static_assert(valuesMatch<kPlan<kLayout>, ValueTuple>(std::index_sequence_for<Values...>{}),
                "fixed takes a float, integer a std::int32_t, text a std::string_view");
  writeRecords<kPlan<kLayout>>(unit, ValueTuple(values...),
                               std::make_index_sequence<kThePlan.records.size()>{});
}

// A writer of one constant layout without values, as a table keeps its headings.
using LayoutWriter = void (*)(OutputUnit& unit);

}  // namespace roofspan
