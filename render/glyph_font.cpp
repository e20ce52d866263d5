#include "render/glyph_font.h"

#include "render/page_font.h"
#include "textio/utf8.h"

namespace roofspan {

GlyphFont::GlyphFont(PangoFont* font) : font_(font) {
  scaledFont_ = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
  if (scaledFont_ != nullptr && cairo_scaled_font_status(scaledFont_) != CAIRO_STATUS_SUCCESS) {
    scaledFont_ = nullptr;
  }
  if (scaledFont_ == nullptr) return;
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(scaledFont_, &extents);
  ascent_ = extents.ascent;
}

GlyphFont::~GlyphFont() { g_object_unref(font_); }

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
  analysis.font = font_;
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
  if (context_ != nullptr) g_object_unref(context_);
  if (fontMap_ != nullptr) g_object_unref(fontMap_);
}

GlyphFont* PageFonts::load(double size) {
  if (context_ == nullptr) return nullptr;
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, family_.c_str());
  pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
  PangoFont* font = pango_font_map_load_font(fontMap_, context_, description);
  pango_font_description_free(description);
  if (font == nullptr) return nullptr;
  auto loaded = std::make_unique<GlyphFont>(font);
  // A font without the pages' own characters is no use for them.
  if (loaded->scaledFont() == nullptr || loaded->glyph(U'表').missing ||
      loaded->glyph(U'A').missing) {
    return nullptr;
  }
  return fonts_.emplace_back(std::move(loaded)).get();
}

}  // namespace roofspan
