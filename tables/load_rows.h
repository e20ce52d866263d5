#pragma once

#include <cstdint>

namespace roofspan {

// One row of the load-based table: the load and its five allowable spans.
struct LoadRow {
  std::int32_t load = 0;  // kg/m2
  float spans[5] = {};    // m: simple beam, two-span, bending, cantilever, cantilever stress
};

// Receives each row of a load-based table right after it is computed.
class LoadRowWriter {
 public:
  // Writes the row, with any blank line or page break that follows it.
  virtual void writeRow(const LoadRow& row) = 0;

 protected:
  ~LoadRowWriter() = default;
};

// The row for a load W in kg/m2 and the section's Ix (cm4/m) and Zx (cm3/m).
LoadRow computeLoadRow(float load, float ix, float zx);

// Runs the table for the loads 50 to 800 kg/m2 in steps of 10.
void runLoadRows(float ix, float zx, LoadRowWriter& writer);

// Puts the table's run-long step back to its value at program start.
void resetLoadRows();

}  // namespace roofspan
