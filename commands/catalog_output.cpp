#include "commands/catalog_output.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "commands/format_fields.h"
#include "commands/sheet_pdf.h"
#include "commands/table_formats.h"
#include "platform/buffered_device.h"
#include "platform/file_batch.h"
#include "platform/message_text.h"
#include "platform/pending_file.h"
#include "textio/utf8.h"

namespace roofspan {
namespace {

constexpr std::size_t kFileStemBytes = 100;

// The section's entry in a catalogue's outline: its name and thickness.
std::string outlineTitle(const TableModel& model) {
  return model.nameUtf8 + "  t " + readableNumber(model.thickness.text) + " mm";
}

// Every line of a JSON text after the first moved in by two blanks, as an element of
// an array; JSON's strings hold no line end, so only its own lines move.
std::string indented(std::string_view json) {
  std::string out;
  for (char c : json) {
    out.push_back(c);
    if (c == '\n') out += "  ";
  }
  return out;
}

// One document of a format on a device, table after table.
class FormatWriter {
 public:
  virtual ~FormatWriter() = default;
  virtual void add(const CatalogSection& entry, const TableModel& model) = 0;
  // false when the document could not be made whole.
  virtual bool finish() = 0;
};

void put(OutputDevice& out, std::string_view bytes) { out.write(bytes.data(), bytes.size()); }

// One long table: the section and the table in front of every row. Where the tables'
// headings differ (the sequence: スパン or 荷重), the column's head names each.
class CsvWriter final : public FormatWriter {
 public:
  CsvWriter(OutputDevice& out, const CatalogSummary& catalog, const CommandOptions& options)
      : out_(out) {
    std::vector<std::string> header = {"name", "t (mm)", "Ix (cm4/m)", "Zx (cm3/m)", "table"};
    std::vector<std::vector<std::string>> headings;
    for (const TableSpec* table : catalog.tables)
      headings.push_back(csvHeader(*table, options.run.basis));
    for (std::size_t c = 0; !headings.empty() && c < headings.front().size(); ++c) {
      std::string joined;
      for (const std::vector<std::string>& table : headings) {
        if (joined.find(table[c]) == std::string::npos) {
          joined += (joined.empty() ? "" : " / ") + table[c];
        }
      }
      header.push_back(joined);
    }
    std::string csv(options.bom ? kUtf8ByteOrderMark : "");
    appendCsvRow(csv, header);
    put(out_, csv);
  }
  void add(const CatalogSection&, const TableModel& model) override {
    const std::vector<std::string> leading = {
        model.nameUtf8, shortestDecimal(model.section.thickness), shortestDecimal(model.section.ix),
        shortestDecimal(model.section.zx), std::string(model.table->command)};
    std::string csv;
    appendCsvRows(csv, model, leading);
    put(out_, csv);
  }
  bool finish() override { return true; }

 private:
  OutputDevice& out_;
};

// An array of the table commands' objects.
class JsonWriter final : public FormatWriter {
 public:
  explicit JsonWriter(OutputDevice& out) : out_(out) { put(out_, "["); }
  void add(const CatalogSection&, const TableModel& model) override {
    std::string json = tableJson(model);
    json.pop_back();  // its line end: the array's own follow
    put(out_, (first_ ? "\n  " : ",\n  ") + indented(json));
    first_ = false;
  }
  bool finish() override {
    put(out_, first_ ? "]\n" : "\n]\n");
    return true;
  }

 private:
  OutputDevice& out_;
  bool first_ = true;
};

// The table sheets, an outline entry for each section and, under it, each of its tables.
class SheetWriter final : public FormatWriter {
 public:
  SheetWriter(std::unique_ptr<SheetDocument> document, const SheetTitle& title)
      : document_(std::move(document)), title_(title) {}
  void add(const CatalogSection& entry, const TableModel& model) override {
    SheetData sheet = tableSheet(model, title_);
    if (entry.line != lastLine_) sheet.outlineSection = outlineTitle(model);
    sheet.outlineSheet = model.table->title;
    lastLine_ = entry.line;
    document_->addSheet(sheet);
  }
  bool finish() override { return document_->finish() == WriteFailure::None; }

 private:
  std::unique_ptr<SheetDocument> document_;
  const SheetTitle& title_;
  std::size_t lastLine_ = 0;
};

// Every table in one output: a file that appears whole when finished, or standard output.
class SingleSink final : public CatalogSink {
 public:
  SingleSink(const CommandOptions& options, CommandMessages& messages)
      : name_(options.output),
        messages_(messages),
        file_(options.output),
        buffer_(std::make_unique<BufferedOutputDevice>(file_)) {}

  bool open(const CommandOptions& options, const CatalogSummary& catalog,
            const FileIdentity& input) {
    file_.keepOff(input);
    if (!file_.open()) return failed();
    switch (options.format) {
      case OutputFormat::Csv:
        writer_ = std::make_unique<CsvWriter>(*buffer_, catalog, options);
        break;
      case OutputFormat::Json:
        writer_ = std::make_unique<JsonWriter>(*buffer_);
        break;
      default: {
        std::unique_ptr<SheetDocument> document = openSheetDocument(*buffer_, messages_);
        if (document == nullptr) return false;
        writer_ = std::make_unique<SheetWriter>(std::move(document), options.title);
      }
    }
    return file_.failure().empty() || failed();
  }

  bool add(const CatalogSection& entry, const TableModel& model) override {
    writer_->add(entry, model);
    return file_.failure().empty() || failed();
  }

  bool finish() override {
    const bool whole = writer_->finish();
    buffer_->flush();
    if (!file_.failure().empty()) return failed();
    if (!whole) {
      // Not put in place: the file goes with this sink.
      messages_.say("the sheets cannot be drawn whole: out of memory; nothing written");
      return false;
    }
    file_.finish(0);
    return file_.failure().empty() || failed();
  }

 private:
  bool failed() {
    messages_.say((name_ == "-" ? std::string("standard output") : shownName(name_)) + ": " +
                  file_.failure());
    return false;
  }

  std::string name_;
  CommandMessages& messages_;
  PendingFile file_;
  std::unique_ptr<BufferedOutputDevice> buffer_;
  std::unique_ptr<FormatWriter> writer_;
};

// A file per section and table in a directory, all appearing together at the end.
class SplitSink final : public CatalogSink {
 public:
  SplitSink(const CommandOptions& options, CommandMessages& messages)
      : options_(options), messages_(messages), batch_(options.splitDirectory) {}

  bool open(const FileIdentity& input) {
    batch_.keepOff(input);
    return batch_.open() || failed();
  }

  bool add(const CatalogSection& entry, const TableModel& model) override {
    if (entry.line != lastLine_) stem_ = uniqueStem(model.nameUtf8);
    lastLine_ = entry.line;
    // The catalogue's formats, pdf, csv and json, are named as their files end.
    OutputDevice* file = batch_.add(stem_ + "-" + std::string(model.table->command) + "." +
                                    std::string(formatName(options_.format)));
    if (file == nullptr) return failed();
    std::optional<std::string> bytes = tableBytes(model);
    if (!bytes) return false;  // the drawing module has said why
    put(*file, *bytes);
    return batch_.failure().empty() || failed();
  }

  bool finish() override { return batch_.commit() || failed(); }

 private:
  // The table as its own command writes it in the format.
  std::optional<std::string> tableBytes(const TableModel& model) {
    switch (options_.format) {
      case OutputFormat::Csv:
        return tableCsv(model, options_.bom, false);
      case OutputFormat::Json:
        return tableJson(model);
      default:
        return tableSheetPdf(model, options_.title, messages_);
    }
  }

  // The section's file stem, numbered when an earlier section has it (in any letter
  // case, for the file systems that do not tell them apart).
  std::string uniqueStem(std::string_view name) {
    const std::string stem = splitFileStem(name);
    std::string candidate = stem;
    for (int n = 2; !stems_.insert(lowerCase(candidate)).second; ++n) {
      candidate = stem + "-" + std::to_string(n);
    }
    return candidate;
  }

  static std::string lowerCase(std::string text) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
  }

  bool failed() {
    messages_.say(batch_.failure());
    return false;
  }

  const CommandOptions& options_;
  CommandMessages& messages_;
  FileBatch batch_;
  std::set<std::string> stems_;
  std::string stem_;
  std::size_t lastLine_ = 0;
};

}  // namespace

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

std::unique_ptr<CatalogSink> openCatalogSink(const CommandOptions& options,
                                             const CatalogSummary& catalog,
                                             const FileIdentity& input, CommandMessages& messages) {
  if (!options.splitDirectory.empty()) {
    auto split = std::make_unique<SplitSink>(options, messages);
    if (!split->open(input)) return nullptr;
    return split;
  }
  auto single = std::make_unique<SingleSink>(options, messages);
  if (!single->open(options, catalog, input)) return nullptr;
  return single;
}

}  // namespace roofspan
