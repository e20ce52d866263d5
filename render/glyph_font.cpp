#include "render/glyph_font.h"

#include "render/page_font.h"
#include "textio/utf8.h"

namespace roofspan {

GlyphFont::GlyphFont(PangoFont* shaper, cairo_scaled_font_t* scaledFont)
    : shaper_(shaper), scaledFont_(scaledFont) {
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(scaledFont_, &extents);
  ascent_ = extents.ascent;
}

GlyphFont::~GlyphFont() { cairo_scaled_font_destroy(scaledFont_); }

const GlyphFont::Glyph& GlyphFont::glyph(char32_t c) {
  if (c < ascii_.size()) {
    if (!asciiShaped_[c]) {
      ascii_[c] = shape(c);
      asciiShaped_[c] = true;
    }
    return ascii_[c];
  }
  auto found = glyphs_.find(c);
  if (found != glyphs_.end()) return found->second;
  return glyphs_.emplace(c, shape(c)).first->second;
}

GlyphFont::Glyph GlyphFont::shape(char32_t c) {
  std::string utf8;
  appendUtf8(utf8, c);
  PangoAnalysis analysis = {};
  analysis.font = shaper_;
  analysis.language = pango_language_from_string("ja");
  analysis.script = PANGO_SCRIPT_COMMON;
  PangoGlyphString* shaped = pango_glyph_string_new();
  pango_shape(utf8.data(), static_cast<int>(utf8.size()), &analysis, shaped);
  Glyph glyph;
  if (shaped->num_glyphs > 0) {
    const PangoGlyphInfo& info = shaped->glyphs[0];
    glyph.missing = (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0;
    glyph.index = glyph.missing ? 0 : info.glyph;
  }
  pango_glyph_string_free(shaped);
  // The advance as cairo has it, not Pango's, which is rounded to its units: glyphs
  // placed at cairo's own advances are written to the PDF as one string, without a
  // correction for each glyph.
  cairo_glyph_t shown = {glyph.index, 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(scaledFont_, &shown, 1, &extents);
  glyph.advance = extents.x_advance;
  return glyph;
}

PageFonts::PageFonts(Metrics metrics) : family_(pageFontFamily()) {
  if (family_.empty()) return;
  fontMap_ = pango_cairo_font_map_new();
  context_ = pango_font_map_create_context(fontMap_);
  if (metrics == Metrics::Hinted) return;
  // A page is no screen: the glyphs' metrics as the font designs them, neither hinted
  // nor rounded to pixels.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context_, FALSE);
}

PageFonts::~PageFonts() {
  fonts_.clear();
  if (found_ != nullptr) g_object_unref(found_);
  if (context_ != nullptr) g_object_unref(context_);
  if (fontMap_ != nullptr) g_object_unref(fontMap_);
}

// The family through Pango at the size, once; false when there is none that cairo can
// draw and that has the pages' own characters.
bool PageFonts::findFont(double size) {
  if (context_ == nullptr) return false;
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, family_.c_str());
  pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
  found_ = pango_font_map_load_font(fontMap_, context_, description);
  pango_font_description_free(description);
  if (found_ == nullptr) return false;
  cairo_scaled_font_t* own = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(found_));
  if (own == nullptr || cairo_scaled_font_status(own) != CAIRO_STATUS_SUCCESS) return false;
  GlyphFont& font =
      *fonts_.emplace_back(std::make_unique<GlyphFont>(found_, cairo_scaled_font_reference(own)));
  const bool usable = !font.glyph(U'表').missing && !font.glyph(U'A').missing;
  if (!usable) fonts_.clear();  // and found_ kept: it is not looked for again
  return usable;
}

GlyphFont* PageFonts::load(double size) {
  if (found_ == nullptr) return findFont(size) ? fonts_.back().get() : nullptr;
  if (fonts_.empty()) return nullptr;  // the font found is of no use
  // The same face and options at another size.
  cairo_scaled_font_t* found = fonts_.front()->scaledFont();
  cairo_matrix_t fontMatrix;
  cairo_matrix_t identity;
  cairo_matrix_init_scale(&fontMatrix, size, size);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_scaled_font_get_font_options(found, options);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(cairo_scaled_font_get_font_face(found),
                                                         &fontMatrix, &identity, options);
  cairo_font_options_destroy(options);
  if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(scaled);
    return nullptr;
  }
  return fonts_.emplace_back(std::make_unique<GlyphFont>(found_, scaled)).get();
}

}  // namespace roofspan
