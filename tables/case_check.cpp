#include "tables/case_check.h"

#include <cmath>
#include <limits>

namespace roofspan {

std::optional<std::uint64_t> utilisationThousandths(float load, std::int32_t allowable) {
  if (allowable <= 0 || allowable == std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  if (!(load > 0.0f)) return 0;
  // load = m 2^e with m below 2^24: ceil(1000 m 2^e / allowable) in whole numbers.
  int e = 0;
  const float fraction = std::frexp(load, &e);
  const auto m = static_cast<unsigned __int128>(std::ldexp(fraction, 24));
  e -= 24;
  if (e > 29) return std::nullopt;  // 2^53 or more: the thousandths pass 2^63
  if (e < -90) return 1;            // a load of less than 2^-66 takes a thousandth, rounded up
  const unsigned __int128 numerator = e >= 0 ? (1000 * m) << e : 1000 * m;
  const unsigned __int128 denominator = e >= 0 ? static_cast<unsigned __int128>(allowable)
                                               : static_cast<unsigned __int128>(allowable) << -e;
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
      criterion.thousandths = utilisationThousandths(load, criterion.allowableLoad);
      // A saturated allowable load lies beyond the integer: any load up to it holds.
      criterion.ok = static_cast<double>(load) <= static_cast<double>(criterion.allowableLoad);
      result.ok = result.ok && criterion.ok;
    }
    check.ok = check.ok && result.ok;
  }
  return check;
}

}  // namespace roofspan
