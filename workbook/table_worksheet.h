#pragma once

#include <set>
#include <string>
#include <string_view>

#include "commands/document_properties.h"
#include "commands/format_options.h"
#include "tables/table_model.h"
#include "workbook/workbook_data.h"

namespace roofspan {

// A table as a worksheet: the table sheet's title, section and basis blocks at the top,
// then the heads with their units, frozen and printed on every page, and the rows as
// numbers in the report's decimals, each support's governing value shaded.

// A workbook of tables with those document properties, and the styles its sheets use.
WorkbookInfo tableWorkbookInfo(const DocumentProperties& properties);

// The worksheet of the model, called name (see SheetNames).
Worksheet tableWorksheet(const TableModel& model, const SheetTitle& title, std::string name);

// The names of a workbook's worksheets as they are given out: Excel allows 31
// characters, none of [ ] : * ? / \, no apostrophe first or last, and no two names
// that differ in letter case alone.
class SheetNames {
 public:
  // A name from base and suffix ("V-200" and " スパン"), base shortened to make room and
  // numbered ("V-200-2 スパン") when the name is taken.
  std::string add(std::string_view base, std::string_view suffix);

 private:
  std::set<std::string> taken_;  // in lower case
};

// A value as printed, as the number it shows: ".837" is 0.837.
double printedNumber(std::string_view printed);

// The style indices of tableWorkbookInfo's styles that a contents sheet uses too.
inline constexpr std::size_t kTitleStyle = 1;
inline constexpr std::size_t kHeadStyle = 3;
inline constexpr std::size_t kLinkStyle = 4;
inline constexpr std::size_t kFramedTextStyle = 5;  // centred
inline constexpr std::size_t kFramedNameStyle = 6;
// A number framed, of 0 to 3 decimals, shaded or not.
std::size_t numberStyle(int decimals, bool shaded);

}  // namespace roofspan
