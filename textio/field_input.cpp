#include "textio/field_input.h"

#include <algorithm>

#include "platform/shift_jis_bytes.h"
#include "textio/input_conversion.h"
#include "textio/numeric_field.h"
#include "textio/run_time_error.h"

namespace roofspan {
namespace {

// A field starts on a fresh line: a held prompt keeps the typed characters beside it.
void beginFieldInput(Runtime& runtime) {
  OutputUnit& console = runtime.console;
  if (console.linePending && !console.held) writePendingLineEnd(console);
  console.held = false;
  if (runtime.input.shared) emptyBuffer(runtime.input);
}

void finishFieldInput(Runtime& runtime) {
  discardLine(runtime.input);
  runtime.console.linePending = false;
}

// The menu's error branch hands the failure back; every other input ends the program.
bool failFieldInput(InputUnit& input, ErrorCode error, bool errorBranch) {
  bool inputGone =
      (error == ErrorCode::EndOfFile || error == ErrorCode::ReadFailed) && input.inputGone;
  // Input that has ended for good would bring the menu back for ever.
  if (!errorBranch || (inputGone && !input.terminalInput)) raiseRunTimeError(error, "CON");
  if (input.shared) emptyBuffer(input);
  return false;
}

// Collects the text of a numeric field of the width from the current line.
ErrorCode collectNumeric(InputUnit& input, NumericFieldText& field) {
  while (field.open()) {
    NextByte next = peekByte(input);
    if (next.error != ErrorCode::None) return next.error;
    if (next.lineEnd) break;
    takeByte(input);
    field.take(next.byte);
  }
  return ErrorCode::None;
}

}  // namespace

bool readIntegerField(Runtime& runtime, std::int32_t& variable, int width, bool errorBranch) {
  beginFieldInput(runtime);
  NumericFieldText field(width);
  ErrorCode error = collectNumeric(runtime.input, field);
  IntegerConversion result;
  if (error == ErrorCode::None) result = convertInteger(field.text());
  if (error == ErrorCode::None) error = result.error;
  if (error != ErrorCode::None) return failFieldInput(runtime.input, error, errorBranch);
  variable = result.value;
  finishFieldInput(runtime);
  return true;
}

void readFixedField(Runtime& runtime, float& variable, int width, int decimals) {
  beginFieldInput(runtime);
  NumericFieldText field(width);
  ErrorCode error = collectNumeric(runtime.input, field);
  FixedConversion result;
  if (error == ErrorCode::None) result = convertFixed(field.text(), decimals);
  if (error == ErrorCode::None) error = result.error;
  if (error != ErrorCode::None) failFieldInput(runtime.input, error, false);
  variable = result.value;
  finishFieldInput(runtime);
}

void readTextField(Runtime& runtime, char* variable, std::size_t length, int width) {
  beginFieldInput(runtime);
  InputUnit& input = runtime.input;
  std::size_t room = std::min(length, static_cast<std::size_t>(width));
  std::size_t stored = 0;
  while (stored < room) {
    NextByte next = peekByte(input);
    if (next.error != ErrorCode::None) failFieldInput(input, next.error, false);
    if (next.lineEnd) break;
    // The field ends on a whole character: a first byte in its last byte would be printed
    // with the byte after the field (the line's CR), so it is left for a blank.
    if (stored + 1 == room && isShiftJisFirstByte(static_cast<unsigned char>(next.byte)) &&
        !endsInFirstByte({variable, stored})) {
      break;
    }
    takeByte(input);
    variable[stored++] = next.byte;
  }
  for (; stored < length; ++stored) variable[stored] = ' ';
  finishFieldInput(runtime);
}

}  // namespace roofspan
