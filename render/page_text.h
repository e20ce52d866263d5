#pragma once

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "render/glyph_font.h"

namespace roofspan {

// A font for a page's texts: its size, and the smaller one its superscript digits are
// drawn in, raised.
struct TextFont {
  GlyphFont* normal = nullptr;
  GlyphFont* small = nullptr;
  double size = 0;
};

// The text of one page, gathered font by font and shown with one call for each, so
// that a page of a few thousand characters costs a few calls. A reader of the PDF
// finds each glyph's character through the font's own map; a superscript digit, drawn
// with a digit's glyph, carries its own character as its text. Part of the drawing
// module.
class PageText {
 public:
  // The width of the text in points.
  static double width(const TextFont& font, std::string_view utf8);
  // Places the text on the baseline y: its start at x (align 0), its middle (0.5) or
  // its end (1).
  void add(const TextFont& font, std::string_view utf8, double x, double y, double align = 0);
  // Shows everything placed since the last show, and starts afresh.
  void show(cairo_t* cr);

 private:
  struct Run {
    GlyphFont* font = nullptr;
    bool withText = false;  // its glyphs do not show their own characters
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string text;
  };
  Run& runOf(GlyphFont* font, bool withText);
  std::vector<Run> runs_;  // one a font, kept from page to page
};

}  // namespace roofspan
