/*
 * Ties each output format to the functions that write it and answers lookups on that binding. The
 * rows of one constant array hold, for each format, its names, its flags, its help lines and a
 * pointer to a writer for each kind of command it serves. A null pointer is the whole record that
 * a format does not serve a command: writesFor reads it, and formatList builds its sentence from
 * writesFor. Nothing changes after compilation, so pointers and spans into the array stay valid
 * for the life of the process.
 */
#include "engine/format_table.h"

#include <vector>

#include "commands/calculation_sheets.h"
#include "commands/report_pdf.h"
#include "commands/report_text.h"
#include "commands/sheet_pdf.h"
#include "commands/table_chart.h"
#include "commands/table_formats.h"
#include "workbook/workbook_formats.h"

namespace roofspan {
namespace {

// The help puts these lines out as they stand, without wrapping. The first follows "text: " in the
// description column and the others are indented two further, so each must be broken by hand to
// stay within the help's width.
constexpr std::string_view kTextHelp[] = {"the report as printed, in the locale's",
                                          "character set, LF line ends"};
constexpr std::string_view kCsvHelp[] = {"RFC 4180, UTF-8, one header row; the five criteria",
                                         "and each support's governing value and criterion"};
constexpr std::string_view kJsonHelp[] = {"section, basis, columns and rows, printed and",
                                          "stored values, governing values, what ended the rows"};
constexpr std::string_view kPdfHelp[] = {"the table sheet, A4: title block, properties, design",
                                         "basis, the table with its heads on every page; never",
                                         "to a terminal"};
constexpr std::string_view kPrintoutHelp[] = {"the report's pages as printing renders them,",
                                              "never to a terminal"};
constexpr std::string_view kXlsxHelp[] = {"a workbook: the section and basis, heads with units,",
                                          "numbers in the report's decimals, governing values",
                                          "shaded, heads frozen, A4; never to a terminal"};
constexpr std::string_view kSvgHelp[] = {"a chart of the five columns, governing lines bold"};

constexpr std::string_view kCatalogPdfHelp[] = {"contents pages linked to a table sheet per",
                                                "section and table, in the file's order, an",
                                                "outline entry per section"};
constexpr std::string_view kCatalogCsvHelp[] = {"one table, the section's name, t, Ix, Zx and the",
                                                "table before every row"};
constexpr std::string_view kCatalogJsonHelp[] = {"an array of the table commands' objects"};
constexpr std::string_view kCatalogXlsxHelp[] = {"a contents sheet linked to a worksheet per",
                                                 "section and table"};

// A field left out keeps its default from FormatSpec, so svg, with no check, roof or catalog,
// serves table commands alone. The fields must be named in the order FormatSpec declares them. The
// two lambdas fit writers with fewer arguments to the common signature. The pdf and printout rows
// share an extension and a media type, so the name is what tells them apart.
constexpr FormatSpec kFormats[] = {
    {.name = "text",
     .extension = "txt",
     .mediaType = "text/plain",
     .printedReport = true,
     .inTextCharset = true,
     .table = [](const TableModel& model,
                 const FormatOptions& options) { return reportText(model, options.textCharset); },
     .tableHelp = kTextHelp,
     .check = &checkText,
     .roof = &roofText},
    {.name = "csv",
     .extension = "csv",
     .mediaType = "text/csv; charset=utf-8",
     .table = &tableCsv,
     .tableHelp = kCsvHelp,
     .check = &checkCsv,
     .roof = &roofCsv,
     .catalog = &catalogCsv,
     .catalogHelp = kCatalogCsvHelp},
    {.name = "json",
     .extension = "json",
     .mediaType = "application/json",
     .table = &tableJson,
     .tableHelp = kJsonHelp,
     .check = &checkJson,
     .roof = &roofJson,
     .catalog = &catalogJson,
     .catalogHelp = kCatalogJsonHelp},
    {.name = "pdf",
     .extension = "pdf",
     .mediaType = "application/pdf",
     .notForTerminal = "a PDF",
     .table = &tableSheetPdf,
     .tableHelp = kPdfHelp,
     .check = &checkSheetPdf,
     .roof = &roofSheetPdf,
     .catalog = &catalogSheets,
     .catalogHelp = kCatalogPdfHelp,
     .splitCatalog = &catalogSheetFiles,
     .catalogContents = true},
    {.name = "printout",
     .extension = "pdf",
     .mediaType = "application/pdf",
     .notForTerminal = "a PDF",
     .printedReport = true,
     .table = [](const TableModel& model, const FormatOptions&) { return reportPdf(model); },
     .tableHelp = kPrintoutHelp},
    {.name = "svg",
     .extension = "svg",
     .mediaType = "image/svg+xml",
     .table = &tableChartSvg,
     .tableHelp = kSvgHelp},
    {.name = "xlsx",
     .extension = "xlsx",
     .mediaType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
     .notForTerminal = "a workbook",
     .table = &tableXlsx,
     .tableHelp = kXlsxHelp,
     .catalog = &catalogXlsx,
     .catalogHelp = kCatalogXlsxHelp},
};

}  // namespace

std::span<const FormatSpec> formatSpecs() { return kFormats; }

// Tests the one writer pointer that belongs to the kind. There is no default case, so a compiler
// can warn when a new CommandKind has none here.
bool writesFor(const FormatSpec& format, CommandKind kind) {
  switch (kind) {
    case CommandKind::Table:
      return format.table != nullptr;
    case CommandKind::Check:
      return format.check != nullptr;
    case CommandKind::Catalog:
      return format.catalog != nullptr;
    case CommandKind::Roof:
      return format.roof != nullptr;
  }
  return false;  // not reached: every kind has its case
}

std::string formatList(CommandKind kind, bool printedReport) {
  std::vector<std::string_view> names;
  for (const FormatSpec& format : kFormats) {
    if (writesFor(format, kind) && format.printedReport == printedReport) {
      names.push_back(format.name);
    }
  }
  std::string list;
  // The last name is joined by " and ", the ones between by a comma. Table commands without the
  // printed reports give "csv, json, pdf, svg and xlsx", and with them "text and printout". One
  // name stands alone, and no names give an empty string.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

// The match is exact, case included. The result points at the row itself, so callers may compare
// formats by address.
const FormatSpec* findFormat(std::string_view name) {
  for (const FormatSpec& format : kFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

}  // namespace roofspan
