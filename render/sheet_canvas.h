#pragma once

#include <cairo.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "render/page_text.h"

namespace roofspan {

// What a page of table sheets is drawn on: rules gathered by their width and text font
// by font, each stroked or shown once at the end, and stamps, the parts that every
// sheet of a document repeats (the frames, the labels, the column heads), recorded once
// and painted wherever they recur, so that the PDF holds them once. Part of the drawing
// module.
class SheetCanvas {
 public:
  static constexpr double kThinRule = 0.3;
  static constexpr double kRule = 0.7;

  explicit SheetCanvas(cairo_t* cr) : target_(cr) {}
  ~SheetCanvas();
  SheetCanvas(const SheetCanvas&) = delete;
  SheetCanvas& operator=(const SheetCanvas&) = delete;

  void line(double x0, double y0, double x1, double y1, double width = kThinRule);
  void box(double x, double y, double w, double h, double width = kRule);
  void fill(double x, double y, double w, double h, double grey);
  void text(const TextFont& font, std::string_view utf8, double x, double y, double align = 0);

  // Paints what draw() draws on this canvas, recorded the first time the key is asked
  // for: the key must name everything draw() depends on.
  template <typename Draw>
  void stamp(const std::string& key, double width, double height, Draw draw) {
    cairo_surface_t*& recorded = stamps_[key];
    if (recorded == nullptr) {
      const cairo_rectangle_t extents = {0, 0, width, height};
      recorded = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
      cairo_t* cr = cairo_create(recorded);
      Target outer = std::move(target_);
      target_ = Target(cr);
      draw();
      flush();
      target_ = std::move(outer);
      cairo_destroy(cr);
    }
    cairo_set_source_surface(target_.cr, recorded, 0, 0);
    cairo_paint(target_.cr);
  }

  // Strokes the rules and shows the text gathered; called at the end of each page.
  void flush();
  // Draws on another context from now on; the stamps recorded stay, to be painted there.
  void retarget(cairo_t* cr) { target_ = Target(cr); }

 private:
  struct Rules {
    std::vector<std::array<double, 4>> lines;  // x0, y0, x1, y1
    std::vector<std::array<double, 4>> boxes;  // x, y, width, height
  };
  struct Target {
    explicit Target(cairo_t* context) : cr(context) {}
    cairo_t* cr;
    Rules thin, thick;
    PageText text;
  };
  Target target_;
  std::map<std::string, cairo_surface_t*> stamps_;
};

}  // namespace roofspan
