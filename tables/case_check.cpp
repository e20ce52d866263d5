#include "tables/case_check.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace roofspan {
namespace {

// The coefficient of each criterion's relation: of wL^4/EI for a deflection (the
// tables' 3/384 for the two-span beam), of wL^2 for the moment of a stress.
struct Relation {
  std::string_view key;
  double coefficient;
};
constexpr Relation kRelations[] = {{"simple_beam", 5.0 / 384},
                                   {"two_span", 3.0 / 384},
                                   {"bending_stress", 1.0 / 8},
                                   {"cantilever", 1.0 / 8},
                                   {"cantilever_stress", 1.0 / 2}};

double coefficientOf(std::string_view key) {
  for (const Relation& relation : kRelations) {
    if (relation.key == key) return relation.coefficient;
  }
  return 0;  // not reached: every criterion has its relation
}

// The value as the shortest decimal that reads back as it: a span typed 1.2 is 1.2,
// not the 1.20000005 single precision stores.
double typedValue(float value) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  *end.ptr = '\0';
  return std::strtod(text, nullptr);
}

// σ or δ of the case by the criterion's relation, and its limit, in the basis's units:
// kg and cm in kgf, N and mm in SI (w = W/100 kg/cm or W/1000 N/mm on a strip 1 m wide).
void caseValue(CriterionCheck& criterion, const ColumnSpec& column, const PlateSection& section,
               const DesignBasis& basis, double span, double load) {
  const bool si = basis.units == Units::Si;
  const double length = span * (si ? 1000 : 100);
  const double w = load / (si ? 1000 : 100);
  criterion.coefficient = coefficientOf(column.key);
  if (criterion.kind == CriterionKind::Stress) {
    const double z = section.zx * (si ? 1e3 : 1);
    criterion.value = criterion.coefficient * w * length * length / z;
    criterion.limit = shownStress(basis);
    return;
  }
  const double ei = shownModulus(basis) * section.ix * (si ? 1e4 : 1);
  const double millimetres = si ? 1 : 10;
  criterion.value = criterion.coefficient * w * std::pow(length, 4) / ei * millimetres;
  const std::int32_t n = column.limit == ColumnLimit::CantileverDeflection
                             ? basis.cantileverDeflection
                             : basis.deflection;
  criterion.limit = length / n * millimetres;
}

}  // namespace

std::optional<std::uint64_t> spanUtilisationThousandths(double span, double allowable,
                                                         int power) {
  if (!(allowable > 0)) return std::nullopt;
  const double utilisation = std::pow(span / allowable, power);
  // A thousandth of a millionth below a whole number of thousandths is that number:
  // the quotient of equal spans may be a rounding off one.
  const double thousandths = std::ceil(utilisation * 1000 - 1e-9);
  // A span far beyond a tiny allowable one: no integer holds it (and casting it would
  // be undefined), so it is told as none, which never holds.
  if (!(thousandths < 0x1p63)) return std::nullopt;
  return static_cast<std::uint64_t>(thousandths);
}

std::optional<std::uint64_t> utilisationThousandths(float load, std::int32_t allowable) {
  if (allowable <= 0 || allowable == std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  // Negated so that a load that is not a number also gives 0 instead of reaching frexp.
  if (!(load > 0.0f)) return 0;
  // load = m 2^e with m below 2^24: ceil(1000 m 2^e / allowable) in whole numbers.
  int e = 0;
  const float fraction = std::frexp(load, &e);
  const auto m = static_cast<unsigned __int128>(std::ldexp(fraction, 24));
  e -= 24;
  if (e > 29) return std::nullopt;  // 2^53 or more: the thousandths pass 2^63
  if (e < -90) return 1;            // a load of less than 2^-66 takes a thousandth, rounded up
  // With e from -90 to 29 the numerator stays below 2^63 and the denominator below 2^121, so
  // neither shift overflows 128 bits.
  const unsigned __int128 numerator = e >= 0 ? (1000 * m) << e : 1000 * m;
  const unsigned __int128 denominator = e >= 0 ? static_cast<unsigned __int128>(allowable)
                                               : static_cast<unsigned __int128>(allowable) << -e;
  // Adding denominator - 1 rounds up: 150.5 on 150 is 1003.33 and gives 1004, never a passing
  // 1000.
  return static_cast<std::uint64_t>((numerator + denominator - 1) / denominator);
}

CaseCheck checkCase(const PlateSection& section, const DesignBasis& basis, const CaseQuery& query) {
  const float span = query.span;
  const float load = query.load;
  const std::optional<std::size_t>& support = query.support;
  const TableSpec& spanTable = tableSpec(TableKind::Span);
  const TableSpec& loadTable = tableSpec(TableKind::Load);
  CaseCheck check;
  check.spanRow = spanTable.rowAt(section, basis, span);
  check.loadRow = loadTable.rowAt(section, basis, load);
  check.ok = true;
  check.asked = support.has_value() || query.allSupports;
  for (std::size_t s = 0; s < spanTable.supports.size(); ++s) {
    if (support && *support != s) continue;
    const SupportSpec& spec = spanTable.supports[s];
    SupportCheck& result = check.supports.emplace_back();
    result.support = s;
    result.governing = governingValue(spanTable, check.spanRow, spec);
    result.ok = true;
    for (const SupportCriterion& limit : spec.criteria) {
      CriterionCheck& criterion = result.criteria.emplace_back();
      criterion.column = limit.column;
      criterion.spanColumn = columnOfKey(loadTable, spanTable.columns[limit.column].key).value();
      criterion.kind = limit.kind;
      criterion.allowableLoad = check.spanRow[criterion.column].integer;
      criterion.allowableSpan = check.loadRow[criterion.spanColumn].real;
      caseValue(criterion, spanTable.columns[criterion.column], section, basis, typedValue(span),
                load);
      const PrintedValue printed =
          printedCell(loadTable.columns[criterion.spanColumn], check.loadRow[criterion.spanColumn]);
      if (!printed.overflow) {
        criterion.thousandths = spanUtilisationThousandths(
            typedValue(span), std::strtod(printed.text.c_str(), nullptr),
            criterion.kind == CriterionKind::Deflection ? 3 : 2);
        criterion.ok = criterion.thousandths && *criterion.thousandths <= 1000;
      } else {
        criterion.thousandths = utilisationThousandths(load, criterion.allowableLoad);
        // A saturated allowable load lies beyond the integer: any load up to it holds.
        criterion.ok =
            static_cast<double>(load) <= static_cast<double>(criterion.allowableLoad);
      }
      result.ok = result.ok && criterion.ok;
    }
    if (check.asked) check.ok = check.ok && result.ok;
  }
  return check;
}

}  // namespace roofspan
