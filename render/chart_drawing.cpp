#include "render/chart_drawing.h"

#include <cairo-svg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "render/page_font.h"

namespace roofspan {
namespace {

constexpr double kWidth = 760;  // points
constexpr double kHeight = 500;
constexpr double kLeft = 84;  // the plot area's edges
constexpr double kRight = 560;
constexpr double kTop = 84;
constexpr double kBottom = 440;

struct Colour {
  double r, g, b;
};
constexpr Colour kLineColours[] = {
    {0.00, 0.35, 0.70}, {0.85, 0.40, 0.00}, {0.10, 0.60, 0.20},
    {0.80, 0.10, 0.15}, {0.50, 0.30, 0.70},
};

// One axis: its range, whether it is logarithmic, and its ticks.
struct Axis {
  double low = 0;
  double high = 1;
  bool logarithmic = false;
  std::vector<double> ticks;
  int decimals = 0;

  // Where a value lies along the axis, 0 at low and 1 at high.
  double fraction(double v) const {
    if (logarithmic)
      return (std::log10(v) - std::log10(low)) / (std::log10(high) - std::log10(low));
    return (v - low) / (high - low);
  }
};

// A linear axis over [low, high] with ticks at 1, 2 or 5 times a power of ten.
Axis linearAxis(double low, double high) {
  if (!(high > low)) high = low + 1;
  double raw = (high - low) / 6;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power * (raw <= power ? 1 : raw <= 2 * power ? 2 : raw <= 5 * power ? 5 : 10);
  Axis axis;
  axis.low = std::floor(low / step) * step;
  axis.high = std::ceil(high / step) * step;
  const auto intervals = static_cast<int>(std::lround((axis.high - axis.low) / step));
  for (int i = 0; i <= intervals; ++i) axis.ticks.push_back(axis.low + i * step);
  axis.decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
  return axis;
}

// A logarithmic axis from the decade below low to the one above high, ticks at 1, 2, 5.
Axis logarithmicAxis(double low, double high) {
  Axis axis;
  axis.logarithmic = true;
  axis.low = std::pow(10.0, std::floor(std::log10(low)));
  axis.high = std::pow(10.0, std::ceil(std::log10(high)));
  if (axis.high <= axis.low) axis.high = axis.low * 10;
  const auto decades = static_cast<int>(std::lround(std::log10(axis.high / axis.low)));
  for (int i = 0; i <= decades; ++i) {
    const double decade = axis.low * std::pow(10.0, i);
    for (double m : {1.0, 2.0, 5.0}) {
      if (i < decades || m == 1.0) axis.ticks.push_back(m * decade);
    }
  }
  axis.decimals = axis.low >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(axis.low)));
  return axis;
}

std::string tickText(double v, int decimals) {
  char text[64];
  static_cast<void>(std::snprintf(text, sizeof text, "%.*f", decimals, v));
  return text;
}

// The chart of one table, drawn on a cairo context.
class Chart {
 public:
  // family is the font of every text: the printed pages'.
  Chart(cairo_t* cr, const ChartData& chart, std::string family)
      : cr_(cr), family_(std::move(family)), chart_(chart) {}

  void draw() {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    makeAxes();
    drawTitle();
    drawGrid();
    for (std::size_t c = 1; c < columns(); ++c) drawCriterion(c);
    for (std::size_t s = 0; s < supports(); ++s) drawGoverning(s);
    drawLegend();
  }

 private:
  double value(std::size_t row, std::size_t column) const { return chart_.value(row, column); }
  std::size_t rows() const { return chart_.rows(); }
  std::size_t columns() const { return chart_.headings.size(); }
  std::size_t supports() const { return chart_.governingHeadings.size(); }

  void makeAxes() {
    if (rows() == 0) {
      x_ = linearAxis(chart_.sequenceLow, chart_.sequenceHigh);
      y_ = linearAxis(0, 1);
      return;
    }
    x_ = linearAxis(value(0, 0), value(rows() - 1, 0));
    double low = HUGE_VAL;
    double high = -HUGE_VAL;
    for (std::size_t r = 0; r < rows(); ++r) {
      // The governing lines too: a chart of them alone has no other.
      for (std::size_t c = 1; c < columns(); ++c) {
        if (std::isnan(value(r, c))) continue;
        low = std::min(low, value(r, c));
        high = std::max(high, value(r, c));
      }
      for (std::size_t s = 0; s < supports(); ++s) {
        const double v = chart_.governingValue(r, s);
        if (std::isnan(v)) continue;
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    if (low > high) low = high = 1;  // no value has a true number
    // Loads fall with the span by orders of magnitude: a logarithmic scale keeps the
    // long spans readable. Spans change little, and a negative value needs a linear one.
    bool logarithmic = chart_.logarithmicValues && low > 0;
    y_ = logarithmic ? logarithmicAxis(low, high) : linearAxis(std::min(low, 0.0), high);
  }

  double px(double v) const { return kLeft + x_.fraction(v) * (kRight - kLeft); }
  double py(double v) const { return kBottom - y_.fraction(v) * (kBottom - kTop); }

  // Writes text with its reference point at (x, y); align 0 left, 0.5 centre, 1 right.
  void text(const std::string& utf8, double x, double y, double size, double align,
            double valign = 0.5, bool vertical = false) {
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family_.c_str());
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // A fallback font is picked for Japanese when IPAGothic is missing.
    pango_context_set_language(pango_layout_get_context(layout), pango_language_from_string("ja"));
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    if (vertical) cairo_rotate(cr_, -M_PI / 2);
    cairo_move_to(cr_, -align * w, -valign * h);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    pango_font_description_free(font);
    g_object_unref(layout);
  }

  void drawTitle() {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    text(chart_.title, kWidth / 2, 20, 17, 0.5);
    text(chart_.section, kWidth / 2, 44, 12, 0.5);
    text(chart_.basis, kWidth / 2, 62, 11, 0.5);
  }

  void drawGrid() {
    cairo_set_line_width(cr_, 0.5);
    for (double t : x_.ticks) {
      cairo_set_source_rgb(cr_, 0.85, 0.85, 0.85);
      cairo_move_to(cr_, px(t), kTop);
      cairo_line_to(cr_, px(t), kBottom);
      cairo_stroke(cr_);
      cairo_set_source_rgb(cr_, 0, 0, 0);
      text(tickText(t, x_.decimals), px(t), kBottom + 12, 11, 0.5);
    }
    for (double t : y_.ticks) {
      cairo_set_source_rgb(cr_, 0.85, 0.85, 0.85);
      cairo_move_to(cr_, kLeft, py(t));
      cairo_line_to(cr_, kRight, py(t));
      cairo_stroke(cr_);
      cairo_set_source_rgb(cr_, 0, 0, 0);
      text(tickText(t, y_.decimals), kLeft - 6, py(t), 11, 1);
    }
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, 1);
    cairo_rectangle(cr_, kLeft, kTop, kRight - kLeft, kBottom - kTop);
    cairo_stroke(cr_);
    text(chart_.sequenceLabel, (kLeft + kRight) / 2, kBottom + 36, 13, 0.5);
    std::string yLabel = chart_.valueLabel + (y_.logarithmic ? chart_.logarithmicNote : "") + ")";
    text(yLabel, 24, (kTop + kBottom) / 2, 13, 0.5, 0.5, true);
  }

  void setColour(std::size_t column) {
    const Colour& colour = kLineColours[(column - 1) % std::size(kLineColours)];
    cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  }

  // A line through the rows' values, a gap where a value is NaN.
  template <typename ValueOf>
  void drawLine(ValueOf valueOf, double width) {
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_save(cr_);
    cairo_rectangle(cr_, kLeft, kTop, kRight - kLeft, kBottom - kTop);
    cairo_clip(cr_);
    bool drawing = false;
    std::size_t points = 0;
    for (std::size_t r = 0; r < rows(); ++r) {
      const double v = valueOf(r);
      if (std::isnan(v)) {
        drawing = false;
        continue;
      }
      double x = px(value(r, 0));
      double y = py(v);
      if (drawing) {
        cairo_line_to(cr_, x, y);
      } else {
        cairo_move_to(cr_, x, y);
      }
      drawing = true;
      ++points;
    }
    if (points == 1 && rows() == 1)
      cairo_arc(cr_, px(value(0, 0)), py(valueOf(0)), 2.5, 0, 2 * M_PI);
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }

  // The criteria thin, so that the governing lines over them stand out.
  void drawCriterion(std::size_t column) {
    setColour(column);
    drawLine([&](std::size_t r) { return value(r, column); }, kThin);
  }

  // Two supports often share their governing criterion (the simple and the two-span
  // beam the bending stress): every other governing line is dashed, so that where two
  // run together both show.
  void dashFor(std::size_t support) {
    static constexpr double kDashes[] = {9, 6};
    cairo_set_dash(cr_, kDashes, support % 2 == 1 ? 2 : 0, 0);
  }

  void drawGoverning(std::size_t support) {
    setColour(chart_.governingColumns[support]);
    dashFor(support);
    drawLine([&](std::size_t r) { return chart_.governingValue(r, support); }, kBold);
    cairo_set_dash(cr_, nullptr, 0, 0);
  }

  void legendEntry(std::size_t column, double width, const std::string& label, double y) {
    setColour(column);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, kRight + 16, y);
    cairo_line_to(cr_, kRight + 46, y);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    text(label, kRight + 54, y, 12, 0);
  }

  void drawLegend() {
    constexpr double kEntry = 22;  // the legend's line pitch
    const double top = kTop + 8;
    for (std::size_t c = 1; c < columns(); ++c) {
      legendEntry(c, kThin, chart_.headings[c], top + kEntry * static_cast<double>(c - 1));
    }
    const double governingTop = top + kEntry * static_cast<double>(columns() - 1) + 10;
    for (std::size_t s = 0; s < supports(); ++s) {
      dashFor(s);
      legendEntry(chart_.governingColumns[s], kBold, chart_.governingHeadings[s],
                  governingTop + kEntry * static_cast<double>(s));
    }
    if (rows() == 0) text(chart_.noRows, (kLeft + kRight) / 2, (kTop + kBottom) / 2, 14, 0.5);
  }

  static constexpr double kThin = 1.0;
  static constexpr double kBold = 3.5;

  cairo_t* cr_;
  std::string family_;
  const ChartData& chart_;
  Axis x_;
  Axis y_;
};

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// cairo names the drawing's group by the number of its surface among all the surfaces
// the process has made ("surface1" for the first): the chart's bytes would then depend
// on what was drawn before it, and on other threads drawing meanwhile. The group is
// named as it is in a process whose first surface it is.
void nameAsFirstSurface(std::string& svg) {
  constexpr std::string_view kGroup = "<g id=\"surface";
  const std::size_t at = svg.find(kGroup);
  if (at == std::string::npos) return;
  const std::size_t digits = at + kGroup.size();
  const std::size_t end = svg.find('"', digits);
  if (end != std::string::npos) svg.replace(digits, end - digits, "1");
}

}  // namespace

std::optional<std::string> drawChartSvg(const ChartData& chart) {
  std::string family = pageFontFamily();
  if (family.empty()) return std::nullopt;
  std::string svg;
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(appendBytes, &svg, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  Chart(cr, chart, std::move(family)).draw();
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  nameAsFirstSurface(svg);
  return svg;
}

}  // namespace roofspan
