// Fuzzes the console field inputs (integer 2, fixed 10.0, text 20) and the two
// conversions on arbitrary bytes, and checks each result against a model of the input
// rules written here on its own: how the first read becomes a line, how a numeric field
// collects its characters, and what its text converts to.
//
// Input: byte 0 chooses the field and the host, byte 1 the length of the first read
// (0: everything at once), the rest is standard input (or the text to convert).

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "tests/fake_host.h"
#include "textio/field_input.h"
#include "textio/input_conversion.h"

namespace {

using roofspan::ErrorCode;
using roofspan::testing::FakeHost;

constexpr std::size_t kReadSize = 132;
constexpr char kCtrlZ = 26;

[[noreturn]] void fail(const char* what, const std::string& input) {
  (void)std::fprintf(stderr, "field input model disagrees: %s\ninput (%zu bytes):", what,
                     input.size());
  for (unsigned char c : input) (void)std::fprintf(stderr, " %02x", c);
  (void)std::fprintf(stderr, "\n");
  std::abort();
}

// What a field input should end with: a value, or the error that ends it.
struct Expected {
  ErrorCode error = ErrorCode::None;
  std::string line;  // the characters of the first line, without its line end
};

// The first line of standard input as the console's rules make it.
Expected firstLine(const std::string& firstRead, bool device) {
  std::string buffer = firstRead.substr(0, kReadSize);
  while (!buffer.empty() && (buffer.back() == '\0' || buffer.back() == kCtrlZ)) buffer.pop_back();
  if (buffer.empty()) return {ErrorCode::EndOfFile, {}};
  if (buffer.size() < kReadSize && buffer.back() != '\n') buffer += '\n';
  if (buffer.size() == kReadSize && buffer.back() != '\n' && device) {
    return {ErrorCode::TerminalOverflow, {}};
  }
  bool onlyLine = buffer.find('\n') >= buffer.size() - 1;
  if (buffer.size() > 2 && buffer[buffer.size() - 3] == kCtrlZ && onlyLine) {
    return {ErrorCode::EndOfFile, {}};
  }
  return {ErrorCode::None, buffer.substr(0, buffer.find_first_of("\r\n"))};
}

// The characters a numeric field of the width takes from its line.
std::string collected(const std::string& line, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i < width && i < line.size(); ++i) {
    char c = line[i];
    if (c == ',') break;
    if (c == ' ' || c == '\t' || (c == '0' && text.empty())) continue;
    text += c;
  }
  return text;
}

int digitIn(char c, unsigned radix) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'z') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') value = c - 'A' + 10;
  return value >= 0 && static_cast<unsigned>(value) < radix ? value : -1;
}

// Digits of the radix, left to right; a second '#' or a foreign character stops them.
ErrorCode digitsValue(const std::string& digits, unsigned radix, std::uint64_t& value) {
  value = 0;
  for (char c : digits) {
    if (c == '#') return ErrorCode::MultipleRadix;
    int d = digitIn(c, radix);
    if (d < 0) return ErrorCode::InvalidInteger;
    value = value * radix + static_cast<unsigned>(d);
    if (value > 0xFFFFFFFFull) value = 0x100000000ull;
  }
  return ErrorCode::None;
}

roofspan::IntegerConversion integerModel(std::string text) {
  bool negative = !text.empty() && (text[0] == '-');
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.erase(0, 1);
  std::size_t mark = text.find('#');
  unsigned radix = 10;
  std::string body = text;
  if (mark != std::string::npos) {
    std::uint64_t prefix = 0;
    ErrorCode error = digitsValue(text.substr(0, mark), 10, prefix);
    if (error != ErrorCode::None) return {error, 0};
    if (prefix == 1 || prefix > 36) return {ErrorCode::IllegalRadix, 0};
    radix = prefix == 0 ? 16 : static_cast<unsigned>(prefix);
    body = text.substr(mark + 1);
  }
  std::uint64_t value = 0;
  ErrorCode error = digitsValue(body, radix, value);
  if (error != ErrorCode::None) return {error, 0};
  if (value > (radix == 10 ? 0x7FFFFFFFull : 0xFFFFFFFFull)) return {ErrorCode::IntegerOverflow, 0};
  auto bits = static_cast<std::uint32_t>(value);
  if (negative) bits = ~bits + 1u;
  std::int32_t result;
  std::memcpy(&result, &bits, sizeof result);
  return {ErrorCode::None, result};
}

// The number's digits cut to 18 significant ones, with the power of ten they stand for.
std::string decimalText(const std::string& whole, const std::string& fraction, long exponent) {
  std::string digits = whole + fraction;
  long scale = exponent - static_cast<long>(fraction.size());
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  digits.erase(0, first);
  if (digits.size() > 18) {
    scale += static_cast<long>(digits.size() - 18);
    digits.resize(18);
  }
  return digits + "e" + std::to_string(scale);
}

roofspan::FixedConversion fixedModel(const std::string& text) {
  static const std::regex kNumber(R"(([+-]?)([0-9]*)(\.([0-9]*))?(([EeDd][+-]?|[+-])([0-9]+))?)");
  static const std::regex kSecondPoint(R"([+-]?\.\.[\s\S]*)");
  if (text.size() > 100) return {ErrorCode::InvalidReal, 0.0f};
  std::smatch m;
  if (!std::regex_match(text, m, kNumber)) {
    bool indefinite = std::regex_match(text, kSecondPoint);
    return {indefinite ? ErrorCode::RealIndefinite : ErrorCode::InvalidReal, 0.0f};
  }
  if (m[2].length() + m[4].length() == 0) return {ErrorCode::None, 0.0f};
  std::string exponentText = m[7].str();
  exponentText.erase(0, std::min(exponentText.find_first_not_of('0'), exponentText.size()));
  // From 10^7 on every value is 0 or too big.
  long exponent =
      exponentText.size() > 7 ? 10000000 : std::strtol(exponentText.c_str(), nullptr, 10);
  if (m[6].str().find('-') != std::string::npos) exponent = -exponent;
  double value =
      static_cast<double>(std::strtold(decimalText(m[2], m[4], exponent).c_str(), nullptr));
  if (m[1] == "-") value = -value;
  if (value > FLT_MAX || value < -FLT_MAX) return {ErrorCode::RealOverflow, 0.0f};
  return {ErrorCode::None, static_cast<float>(value)};
}

const char* numberOf(ErrorCode code) {
  switch (code) {
    case ErrorCode::IntegerOverflow:
      return "F6100";
    case ErrorCode::InvalidInteger:
      return "F6101";
    case ErrorCode::RealIndefinite:
      return "F6102";
    case ErrorCode::InvalidReal:
      return "F6103";
    case ErrorCode::RealOverflow:
      return "F6104";
    case ErrorCode::MultipleRadix:
      return "F6302";
    case ErrorCode::IllegalRadix:
      return "F6303";
    case ErrorCode::TerminalOverflow:
      return "F6407";
    case ErrorCode::EndOfFile:
      return "F6501";
    default:
      return "?";
  }
}

// The field kinds of the program, and the two conversions on their own.
enum class Field { Integer, IntegerWithBranch, Fixed, Text, ConvertInteger, ConvertFixed };

struct Outcome {
  bool exited = false;
  int status = 0;
  bool returned = true;  // the error branch's answer
  std::int32_t integer = -7;
  float real = -7.0f;
  char text[20] = {};
};

// The field's input; a run-time error it raises ends the run with its report.
Outcome runField(FakeHost& host, Field field) {
  roofspan::Runtime& runtime = host.runtime();
  Outcome outcome;
  try {
    if (field == Field::Integer)
      outcome.returned = roofspan::readIntegerField(runtime, outcome.integer, 2, false);
    if (field == Field::IntegerWithBranch)
      outcome.returned = roofspan::readIntegerField(runtime, outcome.integer, 2, true);
    if (field == Field::Fixed) roofspan::readFixedField(runtime, outcome.real, 10, 0);
    if (field == Field::Text)
      roofspan::readTextField(runtime, outcome.text, sizeof outcome.text, 20);
  } catch (const roofspan::RunTimeFault& fault) {
    outcome.exited = true;
    outcome.status = roofspan::endWithReport(runtime, fault);
  }
  return outcome;
}

void checkReport(const FakeHost& host, const Outcome& outcome, ErrorCode error,
                 const std::string& input) {
  if (!outcome.exited || outcome.status != 1)
    fail("an error that should end the program did not", input);
  std::string start = std::string("\r\nrun-time error ") + numberOf(error) + ": READ(CON)\r\n- ";
  const std::string& report = host.errorOutput.bytes;
  if (report.compare(0, start.size(), start) != 0) fail("wrong report", input);
  if (report.find("\r\n", start.size()) != report.size() - 2) fail("report not two lines", input);
}

// The same bits: -0 is not 0 here.
bool sameFloat(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void checkConversions(Field field, const std::string& text) {
  if (field == Field::ConvertInteger) {
    roofspan::IntegerConversion got = roofspan::convertInteger(text), want = integerModel(text);
    if (got.error != want.error || (want.error == ErrorCode::None && got.value != want.value)) {
      fail("convertInteger", text);
    }
    return;
  }
  roofspan::FixedConversion got = roofspan::convertFixed(text, 0), want = fixedModel(text);
  if (got.error != want.error ||
      (want.error == ErrorCode::None && !sameFloat(got.value, want.value))) {
    fail("convertFixed", text);
  }
}

// The start of a line the text field keeps: the whole Shift-JIS characters that fit in
// 20 bytes, a first byte counted with the byte after it.
std::string wholeCharactersIn20(const std::string& line) {
  std::size_t end = 0;
  while (end < line.size()) {
    auto c = static_cast<unsigned char>(line[end]);
    std::size_t length = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 2 : 1;
    if (end + length > 20) break;
    end += length;
  }
  return line.substr(0, end);
}

// A line's expected field value or error, for the field inputs.
struct FieldModel {
  ErrorCode error = ErrorCode::None;
  std::int32_t integer = 0;
  float real = 0.0f;
  std::string text;
};

FieldModel modelOf(Field field, const Expected& line) {
  FieldModel model;
  model.error = line.error;
  if (line.error != ErrorCode::None) return model;
  if (field == Field::Text) {
    model.text = wholeCharactersIn20(line.line);
    model.text.resize(20, ' ');
  } else if (field == Field::Fixed) {
    roofspan::FixedConversion c = fixedModel(collected(line.line, 10));
    model.error = c.error;
    model.real = c.value;
  } else {
    roofspan::IntegerConversion c = integerModel(collected(line.line, 2));
    model.error = c.error;
    model.integer = c.value;
  }
  return model;
}

void checkValue(Field field, const Outcome& got, const FieldModel& want, const std::string& input) {
  if (got.exited) fail("a valid field ended the program", input);
  if (field == Field::Text && std::string(got.text, 20) != want.text) fail("text value", input);
  if (field == Field::Fixed && !sameFloat(got.real, want.real)) fail("fixed value", input);
  if ((field == Field::Integer || field == Field::IntegerWithBranch) &&
      got.integer != want.integer) {
    fail("integer value", input);
  }
}

void checkFieldInput(Field field, bool device, std::size_t firstReadSize,
                     const std::string& input) {
  static FakeHost host;
  host.inputIsDevice = host.outputIsDevice = device;
  std::string first = firstReadSize == 0 ? input : input.substr(0, firstReadSize);
  std::vector<std::string> chunks;
  if (!first.empty()) chunks.push_back(first);
  if (first.size() < input.size()) chunks.push_back(input.substr(first.size()));
  host.start(chunks);
  Outcome got = runField(host, field);
  // A device's first read is the first chunk; any other input is gathered into the
  // buffers a file gives, whatever the chunks.
  const std::string& firstBuffer = device ? first : input;
  FieldModel want = modelOf(field, firstLine(firstBuffer, device));
  if (!host.output.bytes.empty() || !host.printer.bytes.empty())
    fail("a field input wrote output", input);
  // A first read of nothing but NUL and Ctrl-Z is input gone for good: even the menu's
  // branch ends the program then, since a file that has ended cannot give another line.
  bool inputGone = firstBuffer.substr(0, kReadSize).find_first_not_of(std::string("\0\x1a", 2)) ==
                   std::string::npos;
  if (want.error == ErrorCode::None) return checkValue(field, got, want, input);
  if (field == Field::IntegerWithBranch && !inputGone) {
    // The menu's branch: false, the variable untouched, nothing reported.
    if (got.exited || got.returned || got.integer != -7 || !host.errorOutput.bytes.empty()) {
      fail("error branch", input);
    }
    return;
  }
  checkReport(host, got, want.error, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  auto field = static_cast<Field>(data[0] % 6);
  bool device = (data[0] & 0x80) != 0;
  std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
  if (field == Field::ConvertInteger || field == Field::ConvertFixed) {
    checkConversions(field, input.substr(0, 160));
  } else {
    checkFieldInput(field, device, data[1], input);
  }
  return 0;
}
