// Fuzzes the drawing module (cairo, Pango, fontconfig) with any name and title text,
// NUL and control characters included (but a line end in the name, which nothing
// stores): the table sheet, the printed report and the
// chart of a section whose name is any 20 bytes and whose title block holds any text,
// drawn as the commands draw them; and sheets and charts of any texts, columns, rows
// and values, drawn as the renderers take them. Each document must be whole: a PDF
// with its header, its cross-reference table where startxref points and its end, and
// as many pages as the report has (the printout) or at least one (a sheet); an SVG
// that parses as XML with its svg element.
//
// Input: byte 0 chooses what is drawn (modulo 5: the sheet, the printout or the chart
// of a section; a sheet or a chart of its own data); then the section's 20 name bytes,
// its Ix and Zx (4 bytes each), a byte of settings (the table, SI units, all rows) and
// the title's three texts; or, for data of its own, texts and numbers read as they come.
// Texts are a length byte and that many bytes, made valid UTF-8.

#include <libxml/parser.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "commands/drawing_fault.h"
#include "commands/report_pdf.h"
#include "commands/report_text.h"
#include "commands/sheet_pdf.h"
#include "commands/table_chart.h"
#include "fuzz/findings.h"
#include "fuzz/rfc4180.h"
#include "platform/memory_device.h"
#include "render/renderers.h"
#include "tables/table_model.h"
#include "textio/run_time_error.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& input) {
  roofspan::fuzz::finding("drawing", what, input);
}

using roofspan::fuzz::InputReader;

// A text of any characters, control characters and NUL among them, as valid UTF-8: a
// byte of no character becomes "?".
std::string textOf(InputReader& in) {
  const std::string raw = in.bytes(in.byte() % 64);
  std::string out;
  for (std::size_t at = 0; at < raw.size();) {
    const std::size_t length = roofspan::fuzz::utf8Length(raw, at);
    out += length == 0 ? std::string("?") : raw.substr(at, length);
    at += length == 0 ? 1 : length;
  }
  return out;
}

float numberOf(InputReader& in) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits = bits << 8 | in.byte();
  return std::bit_cast<float>(bits);
}

std::size_t pageCount(const std::string& pdf) {
  const std::size_t pages = pdf.find("/Type /Pages");
  if (pages == std::string::npos) return 0;
  const std::size_t count = pdf.find("/Count ", pages);
  return count == std::string::npos ? 0 : std::strtoul(pdf.c_str() + count + 7, nullptr, 10);
}

// The document whole: its header, its end, and a cross-reference table where it says.
void checkPdf(const std::string& pdf, const std::string& input) {
  if (!pdf.starts_with("%PDF-1.")) fail("no PDF header", input);
  if (!pdf.ends_with("%%EOF\n") && !pdf.ends_with("%%EOF")) fail("no end of the PDF", input);
  const std::size_t start = pdf.rfind("startxref\n");
  if (start == std::string::npos) fail("no startxref", input);
  const std::size_t offset = std::strtoul(pdf.c_str() + start + 10, nullptr, 10);
  if (offset >= pdf.size() || pdf.compare(offset, 4, "xref") != 0) {
    fail("startxref points at no cross-reference table", input);
  }
}

void checkSvg(const std::string& svg, const std::string& input) {
  xmlDocPtr document = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "chart.svg", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (document == nullptr) fail("the SVG does not parse", input);
  const xmlNode* root = xmlDocGetRootElement(document);
  const bool svgRoot = root != nullptr && xmlStrcmp(root->name, BAD_CAST "svg") == 0;
  xmlFreeDoc(document);
  if (!svgRoot) fail("the SVG's root is no svg element", input);
}

// --- a section's documents, as the commands draw them ---

void drawSection(int what, InputReader& in, const std::string& input) {
  roofspan::PlateSection section;
  // Any bytes but a line end, which neither the dialogue's field nor a command stores.
  std::string name = in.bytes(roofspan::kPlateNameSize);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, '_');
  std::memcpy(section.name, name.data(), roofspan::kPlateNameSize);
  section.thickness = std::fabs(numberOf(in));
  // Any positive Ix and Zx: a few rows or many, values the report prints or cannot.
  section.ix = std::fabs(numberOf(in));
  section.zx = std::fabs(numberOf(in));
  if (!(section.ix > 0.0f) || !(section.zx > 0.0f) || !std::isfinite(section.ix) ||
      !std::isfinite(section.zx) || !std::isfinite(section.thickness)) {
    return;
  }
  const std::uint8_t settings = in.byte();
  const auto kind = (settings & 1) != 0 ? roofspan::TableKind::Load : roofspan::TableKind::Span;
  roofspan::TableRun run;
  if ((settings & 2) != 0) run.basis.units = roofspan::Units::Si;
  run.allRows = (settings & 4) != 0 && kind == roofspan::TableKind::Span;
  roofspan::SheetTitle title{textOf(in), textOf(in), textOf(in)};
  roofspan::TableModel model;
  try {
    model = roofspan::buildTableModel(roofspan::tableSpec(kind), section, run);
  } catch (const roofspan::RunTimeFault&) {
    return;
  }
  roofspan::FormatOptions options;
  options.title = title;
  // Either language and any column set: each draws its own heads and cells.
  const std::uint8_t words = in.byte();
  options.language = (words & 1) != 0 ? roofspan::Language::En : roofspan::Language::Ja;
  options.columns = static_cast<roofspan::ColumnSet>((words >> 1) % 3);
  // A document that cannot be drawn raises its fault: the module and its font are here.
  try {
    if (what == 0) {
      const std::string pdf = roofspan::tableSheetPdf(model, options);
      checkPdf(pdf, input);
      if (pageCount(pdf) < 1) fail("a sheet of no page", input);
    } else if (what == 1) {
      const std::string pdf = roofspan::reportPdf(model);
      checkPdf(pdf, input);
      if (pageCount(pdf) != roofspan::printedPages(roofspan::reportBytes(model)).size()) {
        fail("the printout's pages are not the report's", input);
      }
    } else {
      checkSvg(roofspan::tableChartSvg(model, options), input);
    }
  } catch (const roofspan::DrawingFault& fault) {
    fail("the document is not drawn", input + fault.line());
  }
}

// --- documents of any data, as the renderers take them ---

void drawSheet(const roofspan::Renderers& renderers, InputReader& in, const std::string& input) {
  roofspan::SheetData sheet;
  sheet.title = textOf(in);
  sheet.section = textOf(in);
  for (int i = in.byte() % 4; i > 0; --i) sheet.titleFields.emplace_back(textOf(in), textOf(in));
  sheet.propertiesHeading = textOf(in);
  for (int i = in.byte() % 4; i > 0; --i)
    sheet.properties.push_back({textOf(in), textOf(in), textOf(in)});
  sheet.basisHeading = textOf(in);
  for (int i = in.byte() % 4; i > 0; --i) sheet.basis.push_back(textOf(in));
  sheet.note = textOf(in);
  const std::size_t columns = 1 + in.byte() % 7;
  for (std::size_t c = 0; c < columns; ++c) {
    sheet.columns.push_back({textOf(in), textOf(in), c == 0 && (in.byte() & 1) != 0});
  }
  // Groups of neighbouring columns that cover every column once, in order.
  for (std::size_t first = 0; first < columns;) {
    const std::size_t count = std::min<std::size_t>(1 + in.byte() % 3, columns - first);
    sheet.groups.push_back({first, count, textOf(in)});
    first += count;
  }
  // Rows of texts, a byte of each saying which of its cells are shaded.
  for (int r = in.byte() % 24; r > 0; --r) {
    for (std::size_t c = 0; c < columns; ++c) sheet.cells.push_back(textOf(in));
    const std::uint8_t shaded = in.byte();
    for (std::size_t c = 0; c < columns; ++c) sheet.shaded.push_back((shaded >> c) & 1);
  }
  sheet.rowsPerGroup = 1 + in.byte() % 10;
  sheet.footer = textOf(in);
  sheet.outlineSection = textOf(in);
  sheet.outlineSheet = textOf(in);
  roofspan::MemoryDevice pdf;
  std::unique_ptr<roofspan::SheetDocument> document = renderers.openSheets(pdf, {});
  if (document == nullptr) fail("no sheet document", input);
  const int sheets = 1 + in.byte() % 2;
  for (int i = 0; i < sheets; ++i) document->addSheet(sheet);
  if (document->finish() != roofspan::WriteFailure::None) fail("the sheets' writes failed", input);
  checkPdf(pdf.bytes, input);
  if (pageCount(pdf.bytes) < static_cast<std::size_t>(sheets))
    fail("a sheet without its page", input);
}

void drawChart(const roofspan::Renderers& renderers, InputReader& in, const std::string& input) {
  roofspan::ChartData chart;
  chart.title = textOf(in);
  chart.section = textOf(in);
  chart.basis = textOf(in);
  chart.sequenceLabel = textOf(in);
  chart.valueLabel = textOf(in);
  chart.sequenceLow = in.byte();
  chart.sequenceHigh = chart.sequenceLow + 1 + in.byte();
  chart.logarithmicValues = (in.byte() & 1) != 0;
  // The sequence and one to five criteria; up to three supports, each in the colour of
  // one of the criteria.
  const std::size_t columns = 2 + in.byte() % 5;
  for (std::size_t c = 0; c < columns; ++c) chart.headings.push_back(textOf(in));
  for (int s = in.byte() % 4; s > 0; --s) {
    chart.governingHeadings.push_back(textOf(in));
    chart.governingColumns.push_back(std::min<std::size_t>(1 + in.byte() % 5, columns - 1));
  }
  // Values a table holds: zero or more and finite, or none (NaN), a gap in the line.
  const auto value = [&] {
    const float x = std::fabs(numberOf(in));
    return std::isfinite(x) && x < 3e9f ? static_cast<double>(x) : std::nan("");
  };
  // The sequence across rises from row to row, a true number in every row.
  double sequence = in.byte();
  for (int r = in.byte() % 40; r > 0; --r) {
    sequence += 1 + in.byte() % 50;
    chart.values.push_back(sequence);
    for (std::size_t c = 1; c < columns; ++c) chart.values.push_back(value());
    for (std::size_t s = 0; s < chart.governingHeadings.size(); ++s) {
      chart.governing.push_back(value());
    }
  }
  const std::optional<std::string> svg = renderers.chartSvg(chart);
  if (!svg) fail("the chart is not drawn", input);
  checkSvg(*svg, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  InputReader in(std::string_view(input).substr(1));
  const int what = data[0] % 5;
  if (what < 3) {
    drawSection(what, in, input);
    return 0;
  }
  const roofspan::RenderersLoad drawing =
      roofspan::loadRenderers(what == 3 ? roofspan::Drawing::Pages : roofspan::Drawing::Chart);
  if (drawing.renderers == nullptr) fail(drawing.error.c_str(), input);
  if (what == 3) {
    drawSheet(*drawing.renderers, in, input);
  } else {
    drawChart(*drawing.renderers, in, input);
  }
  return 0;
}
