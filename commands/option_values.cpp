#include "commands/option_values.h"

#include <cmath>
#include <cstdint>

#include "platform/shift_jis_bytes.h"
#include "textio/input_conversion.h"
#include "textio/numeric_field.h"
#include "textio/utf8.h"

namespace roofspan {
namespace {

// Why a value is refused, in the words of the field's error.
std::string_view reasonOf(ErrorCode error) {
  switch (error) {
    case ErrorCode::RealIndefinite:
      return "is not a number (a second decimal point before any digit)";
    case ErrorCode::RealOverflow:
      return "is beyond the range of a single-precision real";
    default:
      return "is not a number";
  }
}

bool readsWhole(std::string_view text) {
  return convertFixed(text, kRealField.decimals).error == ErrorCode::None;
}

// A comma ends the field's number, where a user of a decimal comma means a point: the
// value with a point instead, when that is a number, else with the commas left out.
std::string commaRefusal(std::string_view option, std::string_view value) {
  std::string line = std::string(option) + ": " + quotedValue(value) + ": a comma ends the number";
  std::string point(value);
  std::string without;
  for (char& c : point) {
    if (c == ',') c = '.';
  }
  for (char c : value) {
    if (c != ',') without.push_back(c);
  }
  if (value.find(',') == value.rfind(',') && readsWhole(point)) return line + "; write " + point;
  if (readsWhole(without)) return line + "; write " + without;
  return line;
}

}  // namespace

std::string refusal(std::string_view option, std::string_view value, std::string_view reason) {
  std::string line(option);
  line.append(": ").append(quotedValue(value)).append(" ").append(reason);
  return line;
}

std::optional<std::string> readFixed(std::string_view option, std::string_view value,
                                     float& stored) {
  // Unlike a typed line, a value must be taken whole: what the field would leave unread
  // (past its ten columns, after a comma, after a line end) is refused, not dropped.
  NumericFieldText field(kRealField.width);
  std::size_t taken = 0;
  while (taken < value.size() && field.open() && value[taken] != '\r' && value[taken] != '\n') {
    field.take(value[taken++]);
  }
  if (taken < value.size()) {
    if (value.substr(0, taken).find(',') != std::string_view::npos) {
      return commaRefusal(option, value);
    }
    if (value[taken] == '\r' || value[taken] == '\n') {
      return refusal(option, value, "holds a line end");
    }
    return refusal(option, value, "is more than the field's ten columns read as one number");
  }
  FixedConversion result = convertFixed(field.text(), kRealField.decimals);
  if (result.error != ErrorCode::None) return refusal(option, value, reasonOf(result.error));
  if (!std::isfinite(result.value)) return refusal(option, value, "is not a finite number");
  stored = result.value;
  return std::nullopt;
}

std::optional<std::string> readPositive(std::string_view option, std::string_view value,
                                        float& stored) {
  float read = 0.0f;
  if (std::optional<std::string> error = readFixed(option, value, read)) return error;
  if (!(read > 0.0f)) return refusal(option, value, "is not above zero");
  stored = read;
  return std::nullopt;
}

std::optional<std::string> readNotNegative(std::string_view option, std::string_view value,
                                           float& stored) {
  float read = 0.0f;
  if (std::optional<std::string> error = readFixed(option, value, read)) return error;
  if (read < 0.0f) return refusal(option, value, "is below zero");
  stored = read;
  return std::nullopt;
}

std::optional<std::string> readLimit(std::string_view option, std::string_view value,
                                     std::int32_t& stored) {
  float read = 0.0f;
  if (std::optional<std::string> error = readFixed(option, value, read)) return error;
  if (!(read >= kLeastDeflectionLimit && read <= kMostDeflectionLimit) ||
      read != std::floor(read)) {
    return refusal(option, value,
                   "is not a whole number from " + std::to_string(kLeastDeflectionLimit) + " to " +
                       std::to_string(kMostDeflectionLimit));
  }
  stored = static_cast<std::int32_t>(read);
  return std::nullopt;
}

namespace {
// The most characters of a text of the title block: the widest its row holds.
constexpr std::size_t kTitleTextCharacters = 40;

std::string_view charsetName(Charset charset) {
  switch (charset) {
    case Charset::Utf8:
      return "UTF-8";
    case Charset::EucJp:
      return "EUC-JP";
    case Charset::ShiftJis:
      return "Shift-JIS";
  }
  return "";
}

// Upper-case hexadecimal digits of the value, at least the given number.
std::string hexDigits(std::uint32_t value, std::size_t least) {
  std::string digits;
  for (; value != 0 || digits.size() < least; value >>= 4) {
    digits.insert(digits.begin(), "0123456789ABCDEF"[value & 0xF]);
  }
  return digits;
}

// Why a text that has no code page 932 bytes as it stands is refused: the character
// by its code point, or the bytes that are none by their values.
std::string obstacleReason(Charset charset, std::string_view text, const Cp932Obstacle& obstacle) {
  if (obstacle.code) {
    return "holds U+" + hexDigits(*obstacle.code, 4) +
           ", which Shift-JIS (code page 932) has no code for";
  }
  std::string bytes;
  for (char byte : text.substr(obstacle.at, obstacle.length)) {
    if (!bytes.empty()) bytes += ' ';
    bytes += hexDigits(static_cast<unsigned char>(byte), 2);
  }
  const bool one = obstacle.length == 1;
  return std::string(one ? "holds the byte " : "holds the bytes ") + bytes + ", which " +
         (one ? "is" : "are") + " no " + std::string(charsetName(charset)) + " character";
}

// The text's code page 932 bytes, or the refusal of the character that has none.
std::optional<std::string> exactBytes(std::string_view option, std::string_view value,
                                      Charset charset, std::string& bytes) {
  ExactCp932 exact = exactCp932From(charset, value);
  if (exact.obstacle)
    return refusal(option, value, obstacleReason(charset, value, *exact.obstacle));
  bytes = std::move(exact.bytes);
  return std::nullopt;
}
}  // namespace

std::optional<std::string> readTitleText(std::string_view option, std::string_view value,
                                         Charset charset, std::string& stored) {
  std::string text(value);
  if (charset != Charset::Utf8) {
    std::string bytes;
    if (std::optional<std::string> error = exactBytes(option, value, charset, bytes)) return error;
    text = utf8FromCp932(bytes);
  }
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    Utf8Character c = decodeUtf8(text, at);
    if (c.length == 0) return refusal(option, value, "is not valid UTF-8");
    if (c.code < 0x20 || c.code == 0x7F) return refusal(option, value, "holds a control character");
    at += c.length;
  }
  if (characters > kTitleTextCharacters) {
    return refusal(option, value, "is longer than the title block's 40 characters");
  }
  stored = std::move(text);
  return std::nullopt;
}

std::optional<std::string> readSectionValue(std::string_view label, std::string_view value,
                                            SectionValue which, PlateSection& section) {
  if (which == SectionValue::Ix) return readPositive(label, value, section.ix);
  if (which == SectionValue::Zx) return readPositive(label, value, section.zx);
  return readNotNegative(label, value, section.thickness);
}

std::optional<std::string> readSectionName(std::string_view label, std::string_view value,
                                           Charset charset, char (&name)[kPlateNameSize]) {
  std::string bytes;
  if (std::optional<std::string> error = exactBytes(label, value, charset, bytes)) return error;
  if (bytes.find_first_of("\r\n") != std::string::npos) {
    return refusal(label, value, "holds a line end");
  }
  if (bytes.size() > kPlateNameSize) {
    return refusal(label, value, "is longer than the field's 20 bytes of Shift-JIS");
  }
  // A first byte in the last byte of the field would be printed with the byte after it.
  if (bytes.size() == kPlateNameSize && endsInFirstByte(bytes)) bytes.pop_back();
  std::size_t i = 0;
  for (; i < bytes.size(); ++i) name[i] = bytes[i];
  for (; i < kPlateNameSize; ++i) name[i] = ' ';
  return std::nullopt;
}

}  // namespace roofspan
