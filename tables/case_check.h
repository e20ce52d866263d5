#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tables/plate_section.h"
#include "tables/table_description.h"
#include "tables/table_model.h"

namespace roofspan {

// One criterion at the case: the span-based table's allowable load at the span, the
// load-based table's allowable span at the load, the stress or deflection of the case
// against its limit, and the utilisation.
struct CriterionCheck {
  std::size_t column = 0;      // the criterion's column in the span-based table
  std::size_t spanColumn = 0;  // and in the load-based table, by its key
  CriterionKind kind = CriterionKind::Deflection;
  std::int32_t allowableLoad = 0;  // in the basis's units, as the span table gives it
  float allowableSpan = 0.0f;      // m, as the load table stores it
  // The span over the allowable span as the table prints it (to the millimetre), to
  // the power of the criterion's relation (3 for a deflection, 2 for a stress): the
  // load over the allowable load at the span before the table truncates it. Where the
  // table prints no span (its field overflows), the load over the allowable load as
  // the table gives it. In thousandths, rounded up, so that 1.000 or less is a
  // criterion that holds: a span no longer than the allowable span printed always
  // does. None where there is nothing to divide by.
  std::optional<std::uint64_t> thousandths;
  bool ok = false;
  // σ (in the basis's stress unit) or δ (mm) of the case by the criterion's relation,
  // its coefficient (5/384, 3/384, 1/8 of wL^4/EI; 1/8, 1/2 of wL^2), and its limit:
  // fb, or the deflection limit L/N in mm.
  double value = 0;
  double coefficient = 0;
  double limit = 0;
};

// A support at the case: its criteria, in the order the support lists them, and which
// governs.
struct SupportCheck {
  std::size_t support = 0;  // its index among the span-based table's supports
  std::vector<CriterionCheck> criteria;
  GoverningValue governing;  // of the span table's row at the span
  bool ok = false;           // both criteria hold
};

// A case to check: a span in m, a load in the basis's units, and the support (an index
// of the span-based table's supports), or every support.
struct CaseQuery {
  float span = 0.0f;
  float load = 0.0f;
  std::optional<std::size_t> support;
  bool allSupports = false;  // --support all: every support, each asked for
};

// The case of one span and one load on the section.
struct CaseCheck {
  TableRow spanRow;  // the span-based table's row at the span
  TableRow loadRow;  // the load-based table's row at the load
  std::vector<SupportCheck> supports;
  // Whether supports were asked for (--support): only then is there a verdict of the
  // case; without, each support has its own.
  bool asked = false;
  bool ok = false;  // every support asked for holds (true when none was)
};

// Checks the case, each support by the criteria the span-based table lists for it. The
// rows are the tables' own (rowAt); a math error or floating-point fault of a row
// raises its run-time error.
CaseCheck checkCase(const PlateSection& section, const DesignBasis& basis, const CaseQuery& query);

// The load's utilisation of the allowable load in thousandths, rounded up, worked out
// exactly; none where the allowable load is not above zero or saturated, or the load
// is 2^53 or more.
std::optional<std::uint64_t> utilisationThousandths(float load, std::int32_t allowable);

// (span / allowable)^power in thousandths, rounded up; none where allowable is not
// above zero or the thousandths pass 2^63.
std::optional<std::uint64_t> spanUtilisationThousandths(double span, double allowable,
                                                         int power);

}  // namespace roofspan
