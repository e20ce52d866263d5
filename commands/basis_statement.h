#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "commands/basis_terms.h"
#include "tables/design_basis.h"
#include "tables/language.h"

namespace roofspan {

// One term of the basis as the formats beside the report state it: in the language,
// the units' powers as superscripts, fb for the allowable bending stress, and every
// figure the one the rows were computed with, in the shortest decimal that reads back
// as it (basisFigure).
struct StatedTerm {
  BasisTermKind kind = BasisTermKind::Units;
  std::string_view key;                    // in JSON: "allowable_stress"
  std::string_view label;                  // "許容曲げ応力度", "allowable bending stress"
  std::string_view symbol;                 // "fb"; empty for none
  std::string unit;                        // "kg/cm²"; empty for none
  std::string figure;                      // "137.2931", "L/300", "not included"
  nlohmann::ordered_json value = nullptr;  // as JSON holds it
};

// The basis's terms in the order basisTerms gives them.
std::vector<StatedTerm> statedBasis(const DesignBasis& basis, Language language);

// The allowable stress (or E) the rows of the basis are computed with, in the basis's
// units: the shortest decimal that --allowable-stress (--modulus) reads back as the
// very operand of the rows, so that giving it back reproduces the table: 1400 kg/cm2
// is 137.2931 N/mm2, not 137.29, which is another operand.
std::string basisFigure(float kgfOperand, Units units);

// The basis as one line, as a heading shows it: "E = 2100000 kg/cm²   fb = 1400 kg/cm²
// L/300, 片持ち梁 L/200   自重を含まない".
std::string statedBasisLine(const DesignBasis& basis, Language language);

}  // namespace roofspan
