#include "render/pdf_renderer.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "render/page_font.h"
#include "textio/utf8.h"

namespace roofspan {
namespace {

// A character that shows the font's own glyph for a character it lacks.
constexpr unsigned long kMissingGlyph = 0;

std::string utf8Of(char32_t c) {
  std::string out;
  appendUtf8(out, c);
  return out;
}

// cairo's write callback: the document's bytes go to the output device.
cairo_status_t writeDocument(void* closure, const unsigned char* data, unsigned int length);

}  // namespace

struct PdfRenderer::Parts {
  OutputDevice* out = nullptr;
  WriteFailure failure = WriteFailure::None;
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;
  PangoFont* font = nullptr;
  cairo_scaled_font_t* scaledFont = nullptr;  // the font's own
  double ascent = 0;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::unordered_map<char32_t, unsigned long> glyphs;  // shaped once per character
  // One sheet's text, reused from sheet to sheet.
  std::vector<cairo_glyph_t> sheetGlyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;

  ~Parts() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
    if (font != nullptr) g_object_unref(font);
    if (context != nullptr) g_object_unref(context);
    if (fontMap != nullptr) g_object_unref(fontMap);
  }

  bool loadFont();
  unsigned long glyphOf(char32_t c);
  void startDocument();
  void drawSheet();
  void add(char32_t c, int column, double y);
};

namespace {

cairo_status_t writeDocument(void* closure, const unsigned char* data, unsigned int length) {
  auto& parts = *static_cast<PdfRenderer::Parts*>(closure);
  if (parts.failure != WriteFailure::None) return CAIRO_STATUS_WRITE_ERROR;
  WriteResult result = parts.out->write(reinterpret_cast<const char*>(data), length);
  if (result.written == length) return CAIRO_STATUS_SUCCESS;
  parts.failure = result.failure == WriteFailure::None ? WriteFailure::Other : result.failure;
  return CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

// The font through Pango's fontconfig font map, at the size of the grid; false when
// fontconfig has no usable family or the font lacks Japanese characters.
bool PdfRenderer::Parts::loadFont() {
  std::string family = pageFontFamily();
  if (family.empty()) return false;
  fontMap = pango_cairo_font_map_new();
  context = pango_font_map_create_context(fontMap);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, family.c_str());
  pango_font_description_set_absolute_size(description, kFontSize * PANGO_SCALE);
  font = pango_font_map_load_font(fontMap, context, description);
  pango_font_description_free(description);
  if (font == nullptr) return false;
  scaledFont = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
  if (scaledFont == nullptr || cairo_scaled_font_status(scaledFont) != CAIRO_STATUS_SUCCESS) {
    return false;
  }
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(scaledFont, &extents);
  ascent = extents.ascent;
  // A font without the reports' own characters is no use for them.
  return glyphOf(U'表') != kMissingGlyph && glyphOf(U'A') != kMissingGlyph;
}

unsigned long PdfRenderer::Parts::glyphOf(char32_t c) {
  auto found = glyphs.find(c);
  if (found != glyphs.end()) return found->second;
  std::string utf8 = utf8Of(c);
  PangoAnalysis analysis = {};
  analysis.font = font;
  analysis.language = pango_language_from_string("ja");
  analysis.script = PANGO_SCRIPT_COMMON;
  PangoGlyphString* shaped = pango_glyph_string_new();
  pango_shape(utf8.data(), static_cast<int>(utf8.size()), &analysis, shaped);
  unsigned long glyph = kMissingGlyph;
  if (shaped->num_glyphs > 0 && (shaped->glyphs[0].glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0) {
    glyph = shaped->glyphs[0].glyph;
  }
  pango_glyph_string_free(shaped);
  glyphs.emplace(c, glyph);
  return glyph;
}

void PdfRenderer::Parts::startDocument() {
  surface = cairo_pdf_surface_create_for_stream(writeDocument, this, kSheetWidth, kSheetHeight);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "roofspan");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "roofspan");
  cr = cairo_create(surface);
  cairo_set_scaled_font(cr, scaledFont);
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
  std::string utf8 = utf8Of(c);
  sheetGlyphs.push_back({glyphOf(c), kMargin + column * kCellWidth, y});
  clusters.push_back({static_cast<int>(utf8.size()), 1});
  text += utf8;
}

std::unique_ptr<PdfRenderer> PdfRenderer::open(OutputDevice& out) {
  auto parts = std::make_unique<Parts>();
  parts->out = &out;
  if (!parts->loadFont()) return nullptr;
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
    double y = kMargin + (strike.line - sheetStart) * kLinePitch + p.ascent;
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
  return p.failure;
}

WriteFailure PdfRenderer::failure() const { return parts_->failure; }

}  // namespace roofspan
