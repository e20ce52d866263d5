/*
 * Turns an error code into the report text and exit status a run ends with, and throws the
 * exceptions that lead there. One constant table supplies both the text and the status, so they
 * cannot disagree. A raised fault carries just its code and unit name up to runToEnd, where
 * endWithReport has the report formatted and then looks up the status.
 */
#include "textio/run_time_error.h"

#include "platform/interruption.h"

namespace roofspan {
namespace {

enum class Place { Read, Write, Math };

struct ErrorText {
  ErrorCode code;
  const char* number;  // letter and four digits
  Place place;
  const char* message;
  int status;
};

// Searched from the top by code, so the order matters only for the first row, which textOf also
// uses as its fallback.
constexpr ErrorText kErrors[] = {
    {ErrorCode::IntegerOverflow, "F6100", Place::Read, "INTEGER overflow on input", 1},
    {ErrorCode::InvalidInteger, "F6101", Place::Read, "invalid INTEGER", 1},
    {ErrorCode::RealIndefinite, "F6102", Place::Read,
     "REAL indefinite ( uninitialized or previous error )", 1},
    {ErrorCode::InvalidReal, "F6103", Place::Read, "invalid REAL", 1},
    {ErrorCode::RealOverflow, "F6104", Place::Read, "REAL math overflow", 1},
    {ErrorCode::MultipleRadix, "F6302", Place::Read, "multiple radix specifiers", 1},
    {ErrorCode::IllegalRadix, "F6303", Place::Read, "illegal radix specifier", 1},
    {ErrorCode::TerminalOverflow, "F6407", Place::Read, "terminal buffer overflow", 1},
    {ErrorCode::WriteLocked, "F6421", Place::Write, "file read-only or locked against writing", 1},
    {ErrorCode::NoSpaceLeft, "F6422", Place::Write, "no space left on device", 1},
    {ErrorCode::ReadFailed, "F6500", Place::Read, "file not open for reading or file locked", 1},
    {ErrorCode::EndOfFile, "F6501", Place::Read, "end of file encountered", 1},
    {ErrorCode::FloatInvalid, "M6101", Place::Math, "floating-point error: invalid", 129},
    {ErrorCode::FloatDivideByZero, "M6103", Place::Math, "floating-point error: divide by 0", 131},
    {ErrorCode::FloatOverflow, "M6104", Place::Math, "floating-point error: overflow", 132},
    {ErrorCode::LogDomain, "M6201", Place::Math, "log: DOMAIN error", 1},
    {ErrorCode::SqrtDomain, "M6201", Place::Math, "sqrt: DOMAIN error", 1},
    {ErrorCode::LogSingularity, "M6202", Place::Math, "log: SING error", 1},
};

const ErrorText& textOf(ErrorCode code) {
  for (const ErrorText& entry : kErrors) {
    if (entry.code == code) return entry;
  }
  return kErrors[0];
}

// Appends text at end, never beyond the report's room.
void append(char*& end, const char* limit, std::string_view text) {
  for (char c : text) {
    // Text beyond the limit is dropped, so a long unit name cuts the report short instead of
    // overrunning it.
    if (end < limit) *end++ = c;
  }
}

}  // namespace

int exitStatusOf(ErrorCode code) { return textOf(code).status; }

// The report gets no terminating null; the returned size delimits it. EndOfFile on CON gives
// "F6501: READ(CON)" in the first text line and 62 bytes in all.
std::size_t formatReport(ErrorCode code, std::string_view unitName, char (&report)[kReportSize]) {
  const ErrorText& text = textOf(code);
  char* end = report;
  const char* limit = report + kReportSize;
  append(end, limit, "\r\nrun-time error ");
  append(end, limit, text.number);
  if (text.place == Place::Math) {
    append(end, limit, ": MATH");
  } else {
    append(end, limit, text.place == Place::Read ? ": READ(" : ": WRITE(");
    append(end, limit, unitName);
    append(end, limit, ")");
  }
  append(end, limit, "\r\n- ");
  append(end, limit, text.message);
  append(end, limit, "\r\n");
  return static_cast<std::size_t>(end - report);
}

void raiseRunTimeError(ErrorCode code, std::string_view unitName) {
  // The fault keeps a view of unitName, so the characters must outlive the unwinding.
  throw RunTimeFault(code, unitName);
}

// The signal is read here, at the throw; SIGINT, 2, makes runToEnd return 130.
void raiseInterruption() { throw Interruption(pendingInterruption()); }

}  // namespace roofspan
