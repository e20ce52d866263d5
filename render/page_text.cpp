#include "render/page_text.h"

#include "textio/utf8.h"

namespace roofspan {
namespace {

// How far a superscript digit is raised, in ems of the text's font.
constexpr double kSuperscriptRise = 0.36;

// The digit a superscript digit shows, or 0 for any other character. The font has
// some of them (², ³) and lacks others (⁴, ⁶): all are drawn alike, as small digits.
char32_t superscriptDigit(char32_t c) {
  switch (c) {
    case U'¹':
      return U'1';
    case U'²':
      return U'2';
    case U'³':
      return U'3';
    default:
      break;
  }
  if (c == U'⁰' || (c >= U'⁴' && c <= U'⁹')) return U'0' + (c - U'⁰');
  return 0;
}

// Calls each(glyph font, character drawn, bytes of the character in the text, rise).
template <typename Each>
void forEachCharacter(const TextFont& font, std::string_view utf8, Each each) {
  for (std::size_t at = 0; at < utf8.size();) {
    Utf8Character c = decodeUtf8(utf8, at);
    if (c.length == 0) c = {U'\uFFFD', 1};  // the sheets' texts are checked: not reached
    const char32_t digit = superscriptDigit(c.code);
    if (digit != 0) {
      each(*font.small, digit, utf8.substr(at, c.length), kSuperscriptRise * font.size);
    } else {
      each(*font.normal, c.code, utf8.substr(at, c.length), 0.0);
    }
    at += c.length;
  }
}

}  // namespace

double PageText::width(const TextFont& font, std::string_view utf8) {
  double width = 0;
  forEachCharacter(font, utf8, [&](GlyphFont& glyphs, char32_t c, std::string_view, double) {
    width += glyphs.glyph(c).advance;
  });
  return width;
}

void PageText::add(const TextFont& font, std::string_view utf8, double x, double y, double align) {
  double pen = x - (align == 0 ? 0 : align * width(font, utf8));
  forEachCharacter(font, utf8,
                   [&](GlyphFont& glyphs, char32_t c, std::string_view text, double rise) {
                     const GlyphFont::Glyph& glyph = glyphs.glyph(c);
                     Run& run = runOf(&glyphs, rise != 0);
                     run.glyphs.push_back({glyph.index, pen, y - rise});
                     if (run.withText) {
                       run.clusters.push_back({static_cast<int>(text.size()), 1});
                       run.text.append(text);
                     }
                     pen += glyph.advance;
                   });
}

PageText::Run& PageText::runOf(GlyphFont* font, bool withText) {
  for (Run& run : runs_) {
    if (run.font == font) return run;
  }
  Run& run = runs_.emplace_back();
  run.font = font;
  run.withText = withText;
  return run;
}

void PageText::show(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (Run& run : runs_) {
    if (run.glyphs.empty()) continue;
    cairo_set_scaled_font(cr, run.font->scaledFont());
    const int glyphs = static_cast<int>(run.glyphs.size());
    if (run.withText) {
      cairo_show_text_glyphs(cr, run.text.data(), static_cast<int>(run.text.size()),
                             run.glyphs.data(), glyphs, run.clusters.data(),
                             static_cast<int>(run.clusters.size()), cairo_text_cluster_flags_t{});
    } else {
      cairo_show_glyphs(cr, run.glyphs.data(), glyphs);
    }
    run.glyphs.clear();
    run.clusters.clear();
    run.text.clear();
  }
}

}  // namespace roofspan
