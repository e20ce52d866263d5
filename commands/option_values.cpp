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

// Tries a spelling that commaRefusal might suggest, with the same conversion and decimals as
// readFixed, so that a text the conversion refuses is not suggested.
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
  // Equal first and last positions mean a single comma, which may be a decimal one: "1,5" suggests
  // 1.5. With two, as in "1,234,567", the commas can only be separators, and 1234567 is suggested.
  // When neither spelling converts, the line ends without a suggestion.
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
  // Feeds the field one character at a time until it closes or a line end comes, so that taken
  // counts what the field accepted and anything after it is left over.
  while (taken < value.size() && field.open() && value[taken] != '\r' && value[taken] != '\n') {
    field.take(value[taken++]);
  }
  if (taken < value.size()) {
    // The comma that closed the field has itself been taken, so it is looked for in the part
    // already read, not at taken. This test comes first because the general refusal at the end
    // would not tell the user what to write instead.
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
  // Read into a local first: readFixed stores zero and negative numbers too, and these must not
  // reach the caller.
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
  // The range is tested before the cast, since converting a float that an int32 cannot hold is
  // undefined. A fraction is refused, not rounded: 300.5 differs from its floor, 300.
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

// A value of a range as a whole number of its least step: 0.25 m is 25 cm. Nothing for a
// value that is not a whole number of them (the float of the decimal read back).
std::optional<std::int32_t> rangeUnits(float value, int decimals) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double whole = std::nearbyint(static_cast<double>(value) * scale);
  if (!(std::fabs(whole) < 1e9)) return std::nullopt;
  if (static_cast<float>(whole / scale) != value) return std::nullopt;
  return static_cast<std::int32_t>(whole);
}

}  // namespace

std::optional<std::string> readRowRange(std::string_view label, std::string_view value,
                                        const RangeSpec& range, std::string_view unit,
                                        std::optional<RowRange>& stored) {
  const std::string after = unit.empty() ? "" : " " + std::string(unit);
  const std::string least = rangeValueText(range.least, range.decimals) + after;
  const std::string most = rangeValueText(range.most, range.decimals) + after;
  const std::string values =
      std::string(range.decimals == 0 ? "whole numbers" : "values to the centimetre") + " from " +
      least + " to " + most;
  std::int32_t parts[3] = {};
  std::size_t at = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t colon = i < 2 ? value.find(':', at) : value.size();
    if (colon == std::string_view::npos || (i == 2 && value.find(':', at) != value.npos)) {
      return refusal(label, value, "is not FROM:TO:STEP");
    }
    float read = 0.0f;
    if (readFixed(label, value.substr(at, colon - at), read)) {
      return refusal(label, value, "is not FROM:TO:STEP of numbers");
    }
    const std::optional<std::int32_t> units = rangeUnits(read, range.decimals);
    if (!units || *units < range.least || *units > range.most) {
      return refusal(label, value, "is not three " + values);
    }
    parts[i] = *units;
    at = colon + 1;
  }
  const auto [from, to, step] = parts;
  if (to < from) return refusal(label, value, "ends below where it begins");
  const std::size_t rows = static_cast<std::size_t>((to - from) / step) + 1;
  if (rows > kMostRangeRows) {
    return refusal(
        label, value,
        "makes " + std::to_string(rows) + " rows; at most " + std::to_string(kMostRangeRows));
  }
  stored = RowRange{
      .from = from, .last = from + step * static_cast<std::int32_t>(rows - 1), .step = step};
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

std::optional<std::string> readGivenName(std::string_view label, std::string_view value,
                                         Charset charset, char (&name)[kPlateNameSize],
                                         GivenName& given) {
  std::string bytes;
  if (std::optional<std::string> error = exactBytes(label, value, charset, bytes)) return error;
  if (bytes.find_first_of("\r\n") != std::string::npos) {
    return refusal(label, value, "holds a line end");
  }
  std::string utf8 = utf8FromCp932(bytes);
  std::size_t characters = 0;
  for (std::size_t at = 0; at < utf8.size(); ++characters) {
    const Utf8Character c = decodeUtf8(utf8, at);
    at += c.length == 0 ? 1 : c.length;
  }
  if (characters > kGivenNameCharacters) {
    return refusal(label, value, "is longer than 40 characters");
  }
  // The field's 20 bytes, as the dialogue's field takes them of a longer line.
  std::string field = bytes.substr(0, kPlateNameSize);
  if (field.size() == kPlateNameSize && endsInFirstByte(field)) field.pop_back();
  std::size_t i = 0;
  for (; i < field.size(); ++i) name[i] = field[i];
  for (; i < kPlateNameSize; ++i) name[i] = ' ';
  given.utf8 = std::move(utf8);
  given.cut = field.size() < bytes.size();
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
