#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/runtime.h"

namespace roofspan {

// Reads one console line into an integer field of the width, blanks ignored. With the
// error branch a failed input returns false and the variable keeps its value; without
// it a failed input raises its run-time error.
bool readIntegerField(Runtime& runtime, std::int32_t& variable, int width, bool errorBranch);

// Reads one console line into a fixed field width.decimals; a failed input raises its error.
void readFixedField(Runtime& runtime, float& variable, int width, int decimals);

// Reads one console line into a text field of the width; the rest of the variable
// (length bytes in all) is filled with blanks.
void readTextField(Runtime& runtime, char* variable, std::size_t length, int width);

}  // namespace roofspan
