#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tables/design_basis.h"

namespace roofspan {

// What a design basis term states.
enum class BasisTermKind {
  Units,
  Modulus,
  AllowableStress,
  Deflection,
  CantileverDeflection,
  Gravity,  // in SI only: the loads are converted by it
  SelfWeight,
};

// One term of the basis, with its names in the outputs and its value.
struct BasisTerm {
  BasisTermKind kind = BasisTermKind::Units;
  std::string_view key = {};          // in JSON: "allowable_stress"
  std::string_view label = {};        // in a CSV's leading rows: "allowable stress"
  std::string_view symbol = {};       // in a heading's line: "fa"
  std::string_view unit = {};         // "kg/cm2", "m/s2"; empty for none
  std::string text = {};              // as shown: "1400", "L/300", "9.80665", "not included"
  double number = 0;                  // E, the stress and g as shown
  nlohmann::ordered_json value = nullptr;  // as JSON holds it
};

// The basis as its terms, in the order every output states them: the units, E, the
// allowable stress (each as given, or today's), the two deflection limits, g in SI,
// and the self-weight left out. Every format writes the basis from these.
std::vector<BasisTerm> basisTerms(const DesignBasis& basis);

}  // namespace roofspan
