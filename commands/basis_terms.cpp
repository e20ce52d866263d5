/*
 * Breaks a design basis down into a list of terms, each with its names, its text and its JSON
 * value, so that an output can take the fields it needs. For E and the allowable stress the text
 * and number come from the shown figures, while the JSON value prefers the float that was given.
 */
#include "commands/basis_terms.h"

#include "commands/stored_number.h"

namespace roofspan {
namespace {

// The gravity term below repeats this figure as its number and its JSON value; the three have to
// change together.
constexpr std::string_view kGravity = "9.80665";

std::string limitText(std::int32_t n) { return "L/" + std::to_string(n); }

// A value as JSON holds it: the shortest decimal of the float given, or today's.
nlohmann::ordered_json givenOrShown(const std::optional<float>& given, double shown) {
  // Widening a given float straight to double would bring out digits nobody typed: 0.1f becomes
  // 0.10000000149.
  return given ? storedNumber(*given) : nlohmann::ordered_json(shown);
}

}  // namespace

// The order matters to statedBasisLine: it joins the cantilever limit to the text before it with a
// comma, so that term has to follow the other limit directly.
std::vector<BasisTerm> basisTerms(const DesignBasis& basis) {
  const std::string_view stress = stressUnit(basis.units);
  const double modulus = shownModulus(basis);
  const double allowable = shownStress(basis);
  std::vector<BasisTerm> terms = {
      {.kind = BasisTermKind::Units,
       .key = "units",
       .label = "units",
       .text = std::string(unitsName(basis.units)),
       .value = unitsName(basis.units)},
      {.kind = BasisTermKind::Modulus,
       .key = "modulus",
       .label = "E",
       .symbol = "E",
       .unit = stress,
       .text = basisNumber(modulus),
       .number = modulus,
       .value = givenOrShown(basis.modulus, modulus)},
      {.kind = BasisTermKind::AllowableStress,
       .key = "allowable_stress",
       .label = "allowable stress",
       .symbol = "fa",
       .unit = stress,
       .text = basisNumber(allowable),
       .number = allowable,
       .value = givenOrShown(basis.allowableStress, allowable)},
      {.kind = BasisTermKind::Deflection,
       .key = "deflection",
       .label = "deflection limit",
       .text = limitText(basis.deflection),
       .value = basis.deflection},
      {.kind = BasisTermKind::CantileverDeflection,
       .key = "cantilever_deflection",
       .label = "cantilever deflection limit",
       .symbol = "cantilever",
       .text = limitText(basis.cantileverDeflection),
       .value = basis.cantileverDeflection},
  };
  // Kgf gives six terms and SI seven, the self-weight staying last in both.
  if (basis.units == Units::Si) {
    terms.push_back({.kind = BasisTermKind::Gravity,
                     .key = "g",
                     .label = "g",
                     .symbol = "g",
                     .unit = "m/s2",
                     .text = std::string(kGravity),
                     .number = 9.80665,
                     .value = 9.80665});
  }
  // The key asks whether the weight is included, so false says the same as the text.
  terms.push_back({.kind = BasisTermKind::SelfWeight,
                   .key = "self_weight_included",
                   .label = "self-weight",
                   .text = "not included",
                   .value = false});
  return terms;
}

}  // namespace roofspan
