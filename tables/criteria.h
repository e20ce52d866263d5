#pragma once

#include <cstddef>
#include <string_view>

#include "tables/table_description.h"
#include "textio/layout.h"
#include "textio/shift_jis.h"

namespace roofspan {

// The five criteria of both tables, in column order: the head, the tag below it, the
// key and the limit of the basis the tag names. Each table gives them a field and a
// quantity of its own (criterionColumn).
struct Criterion {
  std::string_view key;
  Words name;
  Words sheetName;  // as narrow as a sheet's column
  TextForms head;
  std::string_view tag;
  int tagOverhang;  // the stress tags are wider than their heads and stand out right
  ColumnLimit limit;
};

inline constexpr Criterion kCriteria[5] = {
    {"simple_beam",
     {"単純梁", "simple beam"},
     {"単純梁", "simple beam"},
     kTextForms<u8"単純梁">,
     "(L/300)",
     0,
     ColumnLimit::Deflection},
    {"two_span",
     {"２連続梁", "two-span beam"},
     {"２連続梁", "two-span"},
     kTextForms<u8"２連続梁">,
     "(L/300)",
     0,
     ColumnLimit::Deflection},
    {"bending_stress",
     {"曲げ応力", "bending stress"},
     {"曲げ応力", "bending"},
     kTextForms<u8"曲げ応力">,
     "(1400Kg/cm2)",
     2,
     ColumnLimit::Stress},
    {"cantilever",
     {"片持ち梁", "cantilever"},
     {"片持ち梁", "cantilever"},
     kTextForms<u8"片持ち梁">,
     "(L/200)",
     0,
     ColumnLimit::CantileverDeflection},
    {"cantilever_stress",
     {"同左応力", "cantilever stress"},
     {"同左応力", "cant. stress"},
     kTextForms<u8"同左応力">,
     "(1400Kg/cm2)",
     2,
     ColumnLimit::Stress},
};

// The supports and their pairs of columns (the criteria above, after the sequence):
// a simple beam holds by 単純梁 and 曲げ応力, a two-span continuous beam by ２連続梁 and
// 曲げ応力, a cantilever by 片持ち梁 and 同左応力.
inline constexpr SupportCriterion kSimpleBeamPair[] = {{1, CriterionKind::Deflection},
                                                       {3, CriterionKind::Stress}};
inline constexpr SupportCriterion kTwoSpanPair[] = {{2, CriterionKind::Deflection},
                                                    {3, CriterionKind::Stress}};
inline constexpr SupportCriterion kCantileverPair[] = {{4, CriterionKind::Deflection},
                                                       {5, CriterionKind::Stress}};
inline constexpr SupportSpec kSupportPairs[] = {
    {.key = "simple",
     .head = kCriteria[0].head.utf8,
     .name = kCriteria[0].name,
     .sheetName = kCriteria[0].sheetName,
     .criteria = kSimpleBeamPair},
    {.key = "continuous",
     .head = kCriteria[1].head.utf8,
     .name = kCriteria[1].name,
     .sheetName = kCriteria[1].sheetName,
     .criteria = kTwoSpanPair},
    {.key = "cantilever",
     .head = kCriteria[3].head.utf8,
     .name = kCriteria[3].name,
     .sheetName = kCriteria[3].sheetName,
     .criteria = kCantileverPair},
};

// Criterion i as a column of a table whose criteria are fields of the kind, width and
// decimals, of the quantity, 4 blanks apart.
constexpr ColumnSpec criterionColumn(std::size_t i, Quantity quantity, ElementKind kind,
                                     std::size_t width, int decimals) {
  const Criterion& c = kCriteria[i];
  return {.key = c.key,
          .name = c.name,
          .sheetName = c.sheetName,
          .head = c.head,
          .tag = c.tag,
          .tagOverhang = c.tagOverhang,
          .quantity = quantity,
          .limit = c.limit,
          .kind = kind,
          .width = width,
          .decimals = decimals,
          .gap = 4};
}

}  // namespace roofspan
