#include "render/pdf_renderer.h"

#include <cairo-pdf.h>

#include <string>
#include <vector>

#include "render/glyph_font.h"
#include "render/pdf_stream.h"
#include "textio/utf8.h"

namespace roofspan {

struct PdfRenderer::Parts {
  PdfStream stream;
  PageFonts fonts{PageFonts::Metrics::Hinted};
  GlyphFont* font = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  // One sheet's text, reused from sheet to sheet.
  std::vector<cairo_glyph_t> sheetGlyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;

  ~Parts() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
  }

  void startDocument();
  void drawSheet();
  void add(char32_t c, int column, double y);
};

void PdfRenderer::Parts::startDocument() {
  surface = cairo_pdf_surface_create_for_stream(writePdfStream, &stream, kSheetWidth, kSheetHeight);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "roofspan");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "roofspan");
  cr = cairo_create(surface);
  cairo_set_scaled_font(cr, font->scaledFont());
  cairo_set_source_rgb(cr, 0, 0, 0);
}

// Shows the glyphs collected for one sheet, each with its own character as its text.
void PdfRenderer::Parts::drawSheet() {
  if (sheetGlyphs.empty()) return;
  cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), sheetGlyphs.data(),
                         static_cast<int>(sheetGlyphs.size()), clusters.data(),
                         static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
  cairo_show_page(cr);
  sheetGlyphs.clear();
  clusters.clear();
  text.clear();
}

// One character's glyph at its column, and the character as its text.
void PdfRenderer::Parts::add(char32_t c, int column, double y) {
  const std::size_t before = text.size();
  appendUtf8(text, c);
  sheetGlyphs.push_back({font->glyph(c).index, kMargin + column * kCellWidth, y});
  clusters.push_back({static_cast<int>(text.size() - before), 1});
}

std::unique_ptr<PdfRenderer> PdfRenderer::open(OutputDevice& out) {
  auto parts = std::make_unique<Parts>();
  parts->stream.out = &out;
  parts->font = parts->fonts.load(kFontSize);
  if (parts->font == nullptr) return nullptr;
  parts->startDocument();
  return std::unique_ptr<PdfRenderer>(new PdfRenderer(std::move(parts)));
}

PdfRenderer::PdfRenderer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

PdfRenderer::~PdfRenderer() = default;

void PdfRenderer::printPage(const Page& page) {
  Parts& p = *parts_;
  int sheetStart = 0;  // the page's first line on the current sheet
  int lastLine = -1;
  int lastEnd = 0;  // the column after the last character of lastLine
  for (const Strike& strike : page.strikes) {
    // Lines beyond the sheet go on to the next one; a line printed over an earlier
    // one (which the line printer never sends back up) stays where it was.
    while (strike.line - sheetStart >= kSheetLines) {
      p.drawSheet();
      sheetStart += kSheetLines;
    }
    double y = kMargin + (strike.line - sheetStart) * kLinePitch + p.font->ascent();
    // The blanks between two words of a line are one blank of text, so that a reader
    // of the text finds the line as one.
    if (strike.line == lastLine && strike.column > lastEnd) p.add(U' ', lastEnd, y);
    p.add(strike.character, strike.column, y);
    lastLine = strike.line;
    lastEnd = strike.column + strike.width;
  }
  p.drawSheet();
}

WriteFailure PdfRenderer::finish() {
  Parts& p = *parts_;
  if (p.surface != nullptr) cairo_surface_finish(p.surface);
  return p.stream.failure;
}

WriteFailure PdfRenderer::failure() const { return parts_->stream.failure; }

}  // namespace roofspan
