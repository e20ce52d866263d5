#include "commands/basis_statement.h"

#include <charconv>
#include <cmath>

#include "commands/option_values.h"
#include "commands/stored_number.h"

namespace roofspan {
namespace {

// The most decimals a figure is looked for with; the fixed field holds ten columns.
constexpr int kMostFigureDecimals = 9;
constexpr std::size_t kFieldColumns = 10;

// value to the decimals, without trailing zeros: "137.2931", "1400".
std::string decimalText(double value, int decimals) {
  char text[64];
  const std::to_chars_result end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string number(text, end.ptr);
  if (number.find('.') != std::string::npos) {
    while (number.ends_with('0')) number.pop_back();
    if (number.ends_with('.')) number.pop_back();
  }
  return number;
}

// The operand of the rows the text gives, read as the option reads it.
std::optional<float> readBack(const std::string& text, Units units) {
  float read = 0.0f;
  if (text.size() > kFieldColumns || readFixed("", text, read)) return std::nullopt;
  DesignBasis basis;
  basis.units = units;
  basis.allowableStress = read;
  return rowBasis(basis).allowableStress;
}

struct TermWords {
  BasisTermKind kind;
  Words label;
  std::string_view symbol;
};

constexpr TermWords kTermWords[] = {
    {BasisTermKind::Units, {"単位系", "units"}, ""},
    {BasisTermKind::Modulus, {"ヤング係数", "elastic modulus"}, "E"},
    {BasisTermKind::AllowableStress, {"許容曲げ応力度", "allowable bending stress"}, "fb"},
    {BasisTermKind::Deflection, {"たわみ制限", "deflection limit"}, ""},
    {BasisTermKind::CantileverDeflection,
     {"片持ち梁のたわみ制限", "cantilever deflection limit"},
     ""},
    {BasisTermKind::Gravity, {"重力加速度", "gravity"}, "g"},
    {BasisTermKind::SelfWeight, {"自重", "self-weight"}, ""},
};

const TermWords& wordsOf(BasisTermKind kind) {
  for (const TermWords& words : kTermWords) {
    if (words.kind == kind) return words;
  }
  return kTermWords[0];  // not reached: every kind has its words
}

}  // namespace

std::string basisFigure(float kgfOperand, Units units) {
  // The exact value of the operand in the units; a double holds it within far less than
  // any decimal looked at here.
  const double exact = units == Units::Kgf ? static_cast<double>(kgfOperand)
                                           : static_cast<double>(kgfOperand) * kGravityNumerator /
                                                 (100.0 * kGravityDenominator);
  for (int decimals = 0; decimals <= kMostFigureDecimals; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    const double nearest = std::nearbyint(exact * scale);
    // The nearest decimal first, then its neighbours: the rounding of the read value
    // to single precision may take a neighbour to the operand where it does not.
    for (double candidate : {nearest, nearest - 1, nearest + 1}) {
      std::string text = decimalText(candidate / scale, decimals);
      if (readBack(text, units) == kgfOperand) return text;
    }
  }
  return shortestDecimal(static_cast<float>(exact));
}

std::vector<StatedTerm> statedBasis(const DesignBasis& basis, Language language) {
  const RowBasis operands = rowBasis(basis);
  std::vector<StatedTerm> stated;
  for (BasisTerm& term : basisTerms(basis)) {
    const TermWords& words = wordsOf(term.kind);
    StatedTerm s{.kind = term.kind,
                 .key = term.key,
                 .label = words.label.in(language),
                 .symbol = words.symbol,
                 .figure = std::move(term.text),
                 .value = std::move(term.value)};
    switch (term.kind) {
      case BasisTermKind::Modulus:
      case BasisTermKind::AllowableStress: {
        // E reads back through the same conversion as the stress.
        const float operand =
            term.kind == BasisTermKind::Modulus ? operands.modulus : operands.allowableStress;
        s.figure = basisFigure(operand, basis.units);
        // A whole figure is a whole JSON number: 2100000, not 2100000.0.
        if (s.figure.find('.') == std::string::npos) {
          s.value = std::stoll(s.figure);
        } else {
          s.value = std::stod(s.figure);
        }
        s.unit = stressUnitSign(basis.units);
        break;
      }
      case BasisTermKind::Gravity:
        s.unit = "m/s²";
        break;
      case BasisTermKind::SelfWeight:
        s.figure = language == Language::En ? "not included" : "含まない";
        break;
      case BasisTermKind::Units:
      case BasisTermKind::Deflection:
      case BasisTermKind::CantileverDeflection:
        break;
    }
    stated.push_back(std::move(s));
  }
  return stated;
}

std::string statedBasisLine(const DesignBasis& basis, Language language) {
  std::string line;
  for (const StatedTerm& term : statedBasis(basis, language)) {
    switch (term.kind) {
      case BasisTermKind::Units:
        continue;
      case BasisTermKind::CantileverDeflection:
        // The two deflection limits stand together: "L/300, cantilever L/200".
        line +=
            std::string(language == Language::En ? ", cantilever " : "、片持ち梁 ") + term.figure;
        continue;
      case BasisTermKind::SelfWeight:
        line += std::string("   ") +
                (language == Language::En ? "self-weight not included" : "自重を含まない");
        continue;
      case BasisTermKind::Deflection:
        line += (line.empty() ? "" : "   ") + term.figure;
        continue;
      case BasisTermKind::Modulus:
      case BasisTermKind::AllowableStress:
      case BasisTermKind::Gravity:
        break;
    }
    line += (line.empty() ? "" : "   ") + std::string(term.symbol) + " = " + term.figure + " " +
            term.unit;
  }
  return line;
}

}  // namespace roofspan
