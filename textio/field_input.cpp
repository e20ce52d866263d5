#include "textio/field_input.h"

#include <algorithm>

#include "textio/input_conversion.h"
#include "textio/numeric_field.h"
#include "textio/run_time_error.h"
#include "textio/shift_jis.h"
#include "textio/units.h"

namespace roofspan {
namespace {

// A field starts on a fresh line: a held prompt keeps the typed characters beside it.
void beginFieldInput() {
  OutputUnit& console = consoleUnit();
  if (console.linePending && !console.held) writePendingLineEnd(console);
  console.held = false;
  if (consoleInput().shared) emptyBuffer(consoleInput());
}

void finishFieldInput() {
  discardLine(consoleInput());
  consoleUnit().linePending = false;
}

// The menu's error branch hands the failure back; every other input ends the program.
bool failFieldInput(ErrorCode error, bool errorBranch) {
  InputUnit& input = consoleInput();
  bool inputGone =
      (error == ErrorCode::EndOfFile || error == ErrorCode::ReadFailed) && input.inputGone;
  // Input that has ended for good would bring the menu back for ever.
  if (!errorBranch || (inputGone && !input.terminalInput)) runTimeError(error, "CON");
  if (input.shared) emptyBuffer(input);
  return false;
}

// Collects up to width characters of a numeric field into text; returns its length.
ErrorCode collectNumeric(int width, char* text, std::size_t& length) {
  InputUnit& input = consoleInput();
  length = 0;
  for (int taken = 0; taken < width; ++taken) {
    NextByte next = peekByte(input);
    if (next.error != ErrorCode::None) return next.error;
    if (next.lineEnd) break;
    takeByte(input);
    FieldCharacter rule = numericFieldCharacter(next.byte, length == 0);
    if (rule == FieldCharacter::EndTaken) break;
    if (rule == FieldCharacter::Skip) continue;
    if (length < kRecordBufferSize) text[length++] = next.byte;
  }
  return ErrorCode::None;
}

}  // namespace

bool readIntegerField(std::int32_t& variable, int width, bool errorBranch) {
  beginFieldInput();
  char text[kRecordBufferSize];
  std::size_t length;
  ErrorCode error = collectNumeric(width, text, length);
  IntegerConversion result;
  if (error == ErrorCode::None) result = convertInteger(std::string_view(text, length));
  if (error == ErrorCode::None) error = result.error;
  if (error != ErrorCode::None) return failFieldInput(error, errorBranch);
  variable = result.value;
  finishFieldInput();
  return true;
}

void readFixedField(float& variable, int width, int decimals) {
  beginFieldInput();
  char text[kRecordBufferSize];
  std::size_t length;
  ErrorCode error = collectNumeric(width, text, length);
  FixedConversion result;
  if (error == ErrorCode::None) result = convertFixed(std::string_view(text, length), decimals);
  if (error == ErrorCode::None) error = result.error;
  if (error != ErrorCode::None) failFieldInput(error, false);
  variable = result.value;
  finishFieldInput();
}

void readTextField(char* variable, std::size_t length, int width) {
  beginFieldInput();
  InputUnit& input = consoleInput();
  std::size_t room = std::min(length, static_cast<std::size_t>(width));
  std::size_t stored = 0;
  while (stored < room) {
    NextByte next = peekByte(input);
    if (next.error != ErrorCode::None) failFieldInput(next.error, false);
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
  finishFieldInput();
}

}  // namespace roofspan
