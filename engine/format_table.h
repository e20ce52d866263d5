#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "commands/catalog_writers.h"
#include "commands/check_formats.h"
#include "commands/format_options.h"
#include "commands/roof_formats.h"
#include "engine/command_table.h"
#include "platform/device.h"
#include "tables/table_model.h"

namespace roofspan {

// One output format, described once: every format is a row of kFormats (format_table.cpp),
// and the options' reading, the help, the refusals, a split catalogue's file names and a
// server's content types are made from the rows. A command takes a format when the
// format has a writer for it.
struct FormatSpec {
  std::string_view name = {};       // as --format takes it: "csv"
  std::string_view extension = {};  // of a file of it: "csv"
  std::string_view mediaType = {};  // "text/csv; charset=utf-8"
  // What its bytes are called when they are refused for a terminal ("a PDF"), where
  // they are no text; empty for a format a terminal may show.
  std::string_view notForTerminal = {};
  // The report as printed, on today's basis: the basis options are refused with it.
  bool printedReport = false;
  // Its text is in the reader's character set (FormatOptions::textCharset), which the
  // media type then names; otherwise it is UTF-8 or bytes.
  bool inTextCharset = false;

  // A table of a table command, and the help's lines for it (after "name: ").
  std::string (*table)(const TableModel& model, const FormatOptions& options) = nullptr;
  std::span<const std::string_view> tableHelp = {};
  // The check of one case.
  std::string (*check)(const CheckReport& report, const FormatOptions& options) = nullptr;
  // The check of a roof.
  std::string (*roof)(const RoofReport& report, const FormatOptions& options) = nullptr;
  // A catalogue's one document, and the help's lines for it; catalogContents says that
  // it lists the tables first, which are then computed once before (CatalogPlan).
  std::unique_ptr<CatalogWriter> (*catalog)(OutputDevice& out, const CatalogPlan& plan) = nullptr;
  std::span<const std::string_view> catalogHelp = {};
  // A split catalogue's files, a table each, where they are not each the table's bytes
  // as table() makes them one by one.
  std::unique_ptr<CatalogWriter> (*splitCatalog)(OutputSequence& files,
                                                 const CatalogPlan& plan) = nullptr;
  bool catalogContents = false;
};

// Whether the format has a writer for what the command makes.
bool writesFor(const FormatSpec& format, CommandKind kind);

// The names of the formats the command writes that are, or are not, the report as
// printed, as a sentence lists them: "csv, json, pdf and svg".
std::string formatList(CommandKind kind, bool printedReport);

// Every format, in the order refusals and the help list them.
std::span<const FormatSpec> formatSpecs();

// The format of the name; nullptr for none.
const FormatSpec* findFormat(std::string_view name);

}  // namespace roofspan
