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
// load-based table's allowable span at the load, and the load's utilisation of the
// allowable load.
struct CriterionCheck {
  std::size_t column = 0;      // the criterion's column in the span-based table
  std::size_t spanColumn = 0;  // and in the load-based table, by its key
  CriterionKind kind = CriterionKind::Deflection;
  std::int32_t allowableLoad = 0;  // in the basis's units, as the span table gives it
  float allowableSpan = 0.0f;      // m, as the load table stores it
  // The load over the allowable load in thousandths, rounded up, so that 1.000 or less
  // is a criterion that holds; none where there is no allowable load to divide by (none
  // above zero, or one beyond the integer) or the load is 2^53 or more.
  std::optional<std::uint64_t> thousandths;
  bool ok = false;  // the load is at most the allowable load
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
  bool ok = false;  // every criterion of every support holds
};

// Checks the case, each support by the criteria the span-based table lists for it. The
// rows are the tables' own (rowAt); a math error or floating-point fault of a row
// raises its run-time error.
CaseCheck checkCase(const PlateSection& section, const DesignBasis& basis, const CaseQuery& query);

// The load's utilisation of the allowable load in thousandths, rounded up, worked out
// exactly; none where the allowable load is not above zero or saturated, or the load
// is 2^53 or more.
std::optional<std::uint64_t> utilisationThousandths(float load, std::int32_t allowable);

}  // namespace roofspan
