/*
 * Makes the metadata a document carries: title, author, subject, keywords and creation time. Table
 * and catalogue documents go through withTitle, which fills the fields from the title block, and
 * may then append keywords of their own to the shared ones; a calculation sheet sets its time
 * alone. The date text is checked and turned into seconds since 1970 without the system's clock or
 * time zone, so equal input gives equal properties.
 */
#include "commands/document_properties.h"

namespace roofspan {
namespace {

// The words every document of tables is found by, before its own.
constexpr std::string_view kKeywords = "折板, 荷重・スパン表, 許容荷重, 許容スパン";

// The days from 1970-01-01 to the date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Counting years from March puts the leap day last. 2027-01-04 becomes day 309, from zero, of
  // 2026, which is year 26 of era 5: 730485 + 9805 - 719468 gives 20822.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The midnight (UTC) of a date written YYYY-MM-DD from 1970 on; 0 for any other text.
std::int64_t midnightOf(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return 0;
  unsigned digits[8] = {};
  for (std::size_t i = 0, d = 0; i < date.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (date[i] < '0' || date[i] > '9') return 0;
    digits[d++] = static_cast<unsigned>(date[i] - '0');
  }
  const unsigned year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const unsigned month = digits[4] * 10 + digits[5];
  const unsigned day = digits[6] * 10 + digits[7];
  constexpr unsigned kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays; 29 February passes here in any year and is
  // settled by the leap test below.
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return 0;
  return daysFromCivil(year, month, day) * 86400;
}

DocumentProperties withTitle(std::string title, const SheetTitle& sheetTitle) {
  // The values go in by position: title, author, subject, keywords, creation time.
  return {std::move(title), sheetTitle.engineer, sheetTitle.project, std::string(kKeywords),
          midnightOf(sheetTitle.date)};
}

}  // namespace

DocumentProperties tableProperties(const TableModel& model, const SheetTitle& title) {
  std::string table(model.table->title);
  if (model.nameUtf8.empty()) return withTitle(std::move(table), title);
  DocumentProperties properties = withTitle(table + "　" + model.nameUtf8, title);
  properties.keywords += ", " + model.nameUtf8;
  return properties;
}

DocumentProperties catalogProperties(const SheetTitle& title) {
  DocumentProperties properties = withTitle("折板の荷重・スパン表　カタログ", title);
  properties.keywords += ", カタログ";
  return properties;
}

DocumentProperties calculationProperties(const SheetTitle& title) {
  DocumentProperties properties;
  properties.created = midnightOf(title.date);
  return properties;
}

}  // namespace roofspan
