#include "commands/catalog_writers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "commands/document_properties.h"
#include "commands/format_fields.h"
#include "commands/sheet_pdf.h"
#include "commands/table_formats.h"
#include "render/sheet_layout.h"
#include "textio/utf8.h"

namespace roofspan {
namespace {

constexpr std::size_t kFileStemBytes = 100;

void put(OutputDevice& out, std::string_view bytes) { out.write(bytes.data(), bytes.size()); }

// The section's entry in a catalogue's outline: its name and thickness.
std::string outlineTitle(const TableModel& model) {
  return model.nameUtf8 + "  t " + readableNumber(model.thickness.text) + " mm";
}

// One long table: the section's name, t, Ix, Zx and the table before every row, then
// each table's columns in columns of its own, so that every column holds one quantity
// in one unit; a row leaves the other tables' columns empty.
class CsvWriter final : public CatalogWriter {
 public:
  CsvWriter(OutputDevice& out, const CatalogPlan& plan) : out_(out), plan_(plan) {
    const bool en = plan.options.language == Language::En;
    std::vector<std::string> header = {en ? "name" : "名称", "t (mm)", "Ix (cm⁴/m)", "Zx (cm³/m)",
                                       en ? "table" : "表"};
    for (const TableSpec* table : plan.tables) {
      const std::vector<std::string> headings = csvHeader(*table, plan.run.basis, plan.options);
      header.insert(header.end(), headings.begin(), headings.end());
      widths_.push_back(headings.size());
    }
    std::string csv(plan.options.bom ? kUtf8ByteOrderMark : "");
    appendCsvRow(csv, header);
    put(out_, csv);
  }
  void add(const TableModel& model, bool) override {
    std::vector<std::string> leading = {
        model.nameUtf8, shortestDecimal(model.section.thickness), shortestDecimal(model.section.ix),
        shortestDecimal(model.section.zx), std::string(model.table->command)};
    std::string trailing;
    bool after = false;
    for (std::size_t t = 0; t < plan_.tables.size(); ++t) {
      if (plan_.tables[t] == model.table) {
        after = true;
        continue;
      }
      for (std::size_t c = 0; c < widths_[t]; ++c) {
        if (after) {
          trailing.push_back(',');
        } else {
          leading.emplace_back();
        }
      }
    }
    std::string csv;
    appendCsvRows(csv, model, plan_.options, leading, trailing);
    put(out_, csv);
  }
  bool finish() override { return true; }

 private:
  OutputDevice& out_;
  CatalogPlan plan_;                 // its texts and tables outlive the writer
  std::vector<std::size_t> widths_;  // the columns of each of the plan's tables
};

// The contents pages of the tables listed, drawn one at a time, their sheets' first
// pages numbered after them; the document's pages in all.
std::size_t addContents(SheetDocument& document, std::span<const CatalogEntry> tables,
                        const FormatOptions& options, std::vector<std::size_t>& firstPages) {
  const SheetTitle& title = options.title;
  const bool en = options.language == Language::En;
  // English is set apart by blanks, not by the ideographic space.
  const std::string gap = en ? "  " : "　";
  const std::size_t contents = contentsPages(tables.size());
  std::size_t page = contents + 1;
  for (const CatalogEntry& table : tables) {
    firstPages.push_back(page);
    page += table.pages;
  }
  const std::size_t documentPages = page - 1;
  const std::string project = title.project.empty() ? "" : title.project + gap;
  const std::size_t perPage = contentsEntriesPerPage();
  for (std::size_t n = 0; n < contents; ++n) {
    ContentsPage sheet{en ? "Contents" : "目次",
                       project + title.date,
                       en ? "Section" : "製品・断面",
                       en ? "t (mm)" : "板厚 t (mm)",
                       en ? "Table" : "表",
                       en ? "Page" : "ページ",
                       {},
                       (en ? "Load/span tables" + gap + "Contents" : "折板の荷重・スパン表　目次") +
                           gap + project + title.date,
                       n + 1,
                       contents,
                       documentPages,
                       en ? "  in all " : "　通し "};
    for (std::size_t i = n * perPage; i < std::min(tables.size(), (n + 1) * perPage); ++i) {
      sheet.entries.push_back({tables[i].nameUtf8, tables[i].thickness,
                               std::string(tables[i].table->name.in(options.language)),
                               firstPages[i], i});
    }
    document.addContents(sheet);
  }
  return documentPages;
}

// A PDF's properties: made when written where the run's date was only today's, as the
// table command's PDF is without a date.
DocumentProperties pdfProperties(DocumentProperties properties, const SheetTitle& title) {
  if (title.dateFilledIn) properties.created = 0;
  return properties;
}

class SheetWriter final : public CatalogWriter {
 public:
  SheetWriter(OutputDevice& out, const CatalogPlan& plan)
      : document_(openSheetDocument(
            out, pdfProperties(catalogProperties(plan.options.title), plan.options.title))),
        options_(plan.options),
        listed_(plan.contents) {
    if (!listed_.empty()) {
      documentPages_ = addContents(*document_, listed_, options_, firstPages_);
    }
  }
  void add(const TableModel& model, bool newSection) override {
    SheetData sheet = tableSheet(model, options_);
    if (newSection) sheet.outlineSection = outlineTitle(model);
    sheet.outlineSheet = model.table->name.in(options_.language);
    // The table the contents listed here: the same, unless the catalogue changed between
    // the readings, when nothing of the run is kept anyway.
    const std::size_t at = added_++;
    if (at < listed_.size() && listed_[at].table == model.table &&
        listed_[at].nameUtf8 == model.nameUtf8) {
      sheet.firstPage = firstPages_[at];
      sheet.documentPages = documentPages_;
    }
    document_->addSheet(sheet);
  }
  bool finish() override { return document_->finish() == WriteFailure::None; }

 private:
  std::unique_ptr<SheetDocument> document_;
  const FormatOptions& options_;
  std::span<const CatalogEntry> listed_;
  std::vector<std::size_t> firstPages_;
  std::size_t documentPages_ = 0;
  std::size_t added_ = 0;
};

// The sheets as the table command draws them, no outline entry, each file with the
// properties the table command gives its document.
class SheetFilesWriter final : public CatalogWriter {
 public:
  SheetFilesWriter(OutputSequence& files, const FormatOptions& options)
      : document_(openSheetFiles(files)), options_(options) {}
  void add(const TableModel& model, bool) override {
    SheetData sheet = tableSheet(model, options_);
    sheet.document = pdfProperties(tableProperties(model, options_.title), options_.title);
    document_->addSheet(sheet);
  }
  bool finish() override { return document_->finish() == WriteFailure::None; }

 private:
  std::unique_ptr<SheetDocument> document_;
  const FormatOptions& options_;
};

}  // namespace

std::unique_ptr<CatalogWriter> catalogSheetFiles(OutputSequence& files, const CatalogPlan& plan) {
  return std::make_unique<SheetFilesWriter>(files, plan.options);
}

std::unique_ptr<CatalogWriter> catalogCsv(OutputDevice& out, const CatalogPlan& plan) {
  return std::make_unique<CsvWriter>(out, plan);
}

std::unique_ptr<CatalogWriter> catalogSheets(OutputDevice& out, const CatalogPlan& plan) {
  return std::make_unique<SheetWriter>(out, plan);
}

std::string splitFileStem(std::string_view nameUtf8) {
  std::string stem;
  for (std::size_t at = 0; at < nameUtf8.size();) {
    Utf8Character c = decodeUtf8(nameUtf8, at);
    const std::size_t length = c.length == 0 ? 1 : c.length;
    const bool refused =
        c.length == 0 || c.code < 0x20 || c.code == 0x7F ||
        (c.code < 0x80 &&
         std::string_view("/\\:*?\"<>|").find(static_cast<char>(c.code)) != std::string_view::npos);
    if (stem.size() + (refused ? 1 : length) > kFileStemBytes) break;
    if (refused) {
      stem.push_back('_');
    } else if (!(stem.empty() && (c.code == '.' || c.code == ' '))) {
      stem.append(nameUtf8.substr(at, length));
    }
    at += length;
  }
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
  return stem.empty() ? "section" : stem;
}

}  // namespace roofspan
