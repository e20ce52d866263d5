#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/message_text.h"
#include "platform/text_codec.h"
#include "tables/design_basis.h"
#include "tables/plate_section.h"
#include "tables/table_description.h"

namespace roofspan {

// How the commands read the values of their options and of a catalogue's cells: each
// refusal is one line, "<label>: '<value>' <why>", the label naming the option or the
// cell and the value quoted as every message quotes one (platform/message_text.h).

std::string refusal(std::string_view label, std::string_view value, std::string_view reason);

// The value read as the dialogue's fixed 10.0 field reads a typed line, taken whole and
// finite; nothing when it is stored.
std::optional<std::string> readFixed(std::string_view label, std::string_view value, float& stored);

// The same, above zero.
std::optional<std::string> readPositive(std::string_view label, std::string_view value,
                                        float& stored);

// The same, zero or more.
std::optional<std::string> readNotNegative(std::string_view label, std::string_view value,
                                           float& stored);

// A deflection limit L/N: a whole N from 50 to 1000.
std::optional<std::string> readLimit(std::string_view label, std::string_view value,
                                     std::int32_t& stored);

// Rows in place of a table's sequence, FROM:TO:STEP, each read as a fixed field reads
// it: values of the range's decimals (spans to the centimetre, whole loads) from its
// least to its most, a step of at least one unit of the last decimal, FROM up to TO, and
// no more rows than kMostRangeRows. The unit names the values' unit in the refusals.
std::optional<std::string> readRowRange(std::string_view label, std::string_view value,
                                        const RangeSpec& range, std::string_view unit,
                                        std::optional<RowRange>& stored);

// A text of a sheet's title block as UTF-8, from the user's character set: one line of
// at most 40 characters, no control characters. EUC-JP is read by way of Shift-JIS, so a
// character Shift-JIS lacks is refused there, as in a name.
std::optional<std::string> readTitleText(std::string_view label, std::string_view value,
                                         Charset charset, std::string& stored);

// A value of the section, as --t, --ix and --zx take it: t zero or more, Ix and Zx above
// zero.
enum class SectionValue { Thickness, Ix, Zx };

// The value read as the dialogue's fixed 10.0 field reads a typed line, taken whole:
// nothing when it is stored, else the line that refuses it, "<label>: '<value>' <why>".
// The one reading of t, Ix and Zx for every input that gives them.
std::optional<std::string> readSectionValue(std::string_view label, std::string_view value,
                                            SectionValue which, PlateSection& section);

// The name as the text field stores it: Shift-JIS (converted from the character set),
// blank-filled to 20 bytes, ending on a whole character; nothing when it is stored, else
// the line that refuses it. A character Shift-JIS lacks is refused by its code point,
// and bytes that are no character by their values, never stored as something else;
// Shift-JIS bytes are stored as they are.
std::optional<std::string> readSectionName(std::string_view label, std::string_view value,
                                           Charset charset, char (&name)[kPlateNameSize]);

// The most characters of a name as the formats beside the report show it: the widest
// the sheet's title block holds.
inline constexpr std::size_t kGivenNameCharacters = 40;

// A name as given, in UTF-8, and whether the text field's 20 bytes hold less of it.
struct GivenName {
  std::string utf8;
  bool cut = false;
};

// A name of up to 40 characters: given whole in UTF-8 (from the Shift-JIS bytes it has,
// so that a character Shift-JIS lacks is refused as in readSectionName), and in the text
// field as the dialogue's field takes a longer line, its first 20 bytes ending on a
// whole character; nothing when it is stored, else the line that refuses it.
std::optional<std::string> readGivenName(std::string_view label, std::string_view value,
                                         Charset charset, char (&name)[kPlateNameSize],
                                         GivenName& given);

}  // namespace roofspan
