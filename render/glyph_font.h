#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace roofspan {

// The pages' font at one size, each character shaped by Pango once and then drawn as
// its glyph: a page of numbers costs no shaping at all. Part of the drawing module.
class GlyphFont {
 public:
  struct Glyph {
    unsigned long index = 0;
    double advance = 0;   // points
    bool missing = true;  // the font has no glyph for the character
  };

  // Shapes with shaper (the same face at any size: a glyph's index does not depend on
  // it) and draws with scaledFont, whose reference it takes over.
  GlyphFont(PangoFont* shaper, cairo_scaled_font_t* scaledFont);
  ~GlyphFont();
  GlyphFont(const GlyphFont&) = delete;
  GlyphFont& operator=(const GlyphFont&) = delete;

  const Glyph& glyph(char32_t c);
  cairo_scaled_font_t* scaledFont() const { return scaledFont_; }
  double ascent() const { return ascent_; }

 private:
  Glyph shape(char32_t c);

  PangoFont* shaper_;
  cairo_scaled_font_t* scaledFont_;
  double ascent_ = 0;
  // Shaped so far: the characters of the numbers, every one of them on a page, at
  // their codes; the rest by a lookup.
  std::array<Glyph, 128> ascii_{};
  std::array<bool, 128> asciiShaped_{};
  std::unordered_map<char32_t, Glyph> glyphs_;
};

// The family pageFontFamily() names, at the sizes asked for: Pango finds the font once,
// each size is cairo's scaling of its face.
class PageFonts {
 public:
  // What the fonts' metrics are: Pango's own (hinted, as the printed pages have always
  // placed their lines by), or the font's design, unhinted and unrounded, for pages that
  // set text by the glyphs' advances.
  enum class Metrics { Hinted, Design };
  explicit PageFonts(Metrics metrics);
  ~PageFonts();
  PageFonts(const PageFonts&) = delete;
  PageFonts& operator=(const PageFonts&) = delete;

  // The font at the size in points, owned by this; nullptr when fontconfig has no
  // usable family, or the font lacks the Japanese and Latin characters of the pages.
  GlyphFont* load(double size);

 private:
  bool findFont(double size);

  std::string family_;
  PangoFontMap* fontMap_ = nullptr;
  PangoContext* context_ = nullptr;
  PangoFont* found_ = nullptr;  // the first size asked for, the shaper of them all
  std::vector<std::unique_ptr<GlyphFont>> fonts_;
};

}  // namespace roofspan
