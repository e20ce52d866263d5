/*
 * Lines, boxes and texts wait in the current target until flush() draws them in black, while fills
 * and stamps are painted at once and so lie beneath. While a stamp is recorded, the target is its
 * own, so the page's waiting rules stay out of it.
 */
#include "render/sheet_canvas.h"

namespace roofspan {

SheetCanvas::~SheetCanvas() {
  for (auto& [key, recorded] : stamps_) cairo_surface_destroy(recorded);
}

// Only kRule itself selects the thick rules; another width, say 0.5, is stroked at kThinRule.
void SheetCanvas::line(double x0, double y0, double x1, double y1, double width) {
  (width == kRule ? target_.thick : target_.thin).lines.push_back({x0, y0, x1, y1});
}

void SheetCanvas::box(double x, double y, double w, double h, double width) {
  (width == kRule ? target_.thick : target_.thin).boxes.push_back({x, y, w, h});
}

// Fills at once, under the rules and the text that come at the end.
void SheetCanvas::fill(double x, double y, double w, double h, double grey) {
  cairo_set_source_rgb(target_.cr, grey, grey, grey);
  cairo_rectangle(target_.cr, x, y, w, h);
  cairo_fill(target_.cr);
}

void SheetCanvas::text(const TextFont& font, std::string_view utf8, double x, double y,
                       double align) {
  target_.text.add(font, utf8, x, y, align);
}

void SheetCanvas::flush() {
  cairo_t* cr = target_.cr;
  // fill() and stamp() leave their own source set on the context.
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (Rules* rules : {&target_.thin, &target_.thick}) {
    if (rules->lines.empty() && rules->boxes.empty()) continue;
    for (const auto& [x0, y0, x1, y1] : rules->lines) {
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
    }
    for (const auto& [x, y, w, h] : rules->boxes) cairo_rectangle(cr, x, y, w, h);
    cairo_set_line_width(cr, rules == &target_.thin ? kThinRule : kRule);
    // Stroking also clears the path, so the thick rules do not redraw the thin ones.
    cairo_stroke(cr);
    rules->lines.clear();
    rules->boxes.clear();
  }
  target_.text.show(cr);
}

}  // namespace roofspan
