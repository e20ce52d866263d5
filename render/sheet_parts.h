#pragma once

#include <cairo-pdf.h>

#include <optional>
#include <string>

#include "render/drawing_data.h"
#include "render/pdf_date.h"
#include "render/pdf_outline.h"
#include "render/pdf_stream.h"
#include "render/sheet_canvas.h"
#include "render/sheet_layout.h"

namespace roofspan {

// What a document of table sheets is drawn with: its cairo surface and canvas, the
// fonts of its texts and its outline; the pages of its sheets and of its contents are
// drawn on them. Part of the drawing module.

namespace sheet_layout {

inline constexpr double kTitleSize = 14;
inline constexpr double kTextSize = 9;
inline constexpr double kCellSize = 8.5;
inline constexpr double kFootSize = 7.5;
inline constexpr double kSuperscriptScale = 0.62;

// The baseline of a line of text of the size, centred in a band from top. The middle
// of IPAGothic's digits and capitals stands 0.46 em above the baseline.
inline double centredBaseline(double top, double band, double size) {
  return top + band / 2 + 0.46 * size;
}

}  // namespace sheet_layout

struct SheetDocumentParts {
  PdfStream stream;
  PageFonts fonts{PageFonts::Metrics::Design};
  TextFont title, text, cell, foot;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::optional<SheetCanvas> canvas;
  PdfOutline outline;
  std::size_t pages = 0;  // shown since the document began
  DocumentProperties properties;

  ~SheetDocumentParts() {
    canvas.reset();
    endSurface();
  }

  void endSurface() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
    cr = nullptr;
    surface = nullptr;
  }

  bool loadFont(TextFont& font, double size) {
    font.size = size;
    font.normal = fonts.load(size);
    font.small = fonts.load(size * sheet_layout::kSuperscriptScale);
    return font.normal != nullptr && font.small != nullptr;
  }

  bool loadFonts() {
    return loadFont(title, sheet_layout::kTitleSize) && loadFont(text, sheet_layout::kTextSize) &&
           loadFont(cell, sheet_layout::kCellSize) && loadFont(foot, sheet_layout::kFootSize);
  }

  void start() {
    stream.outline = &outline;
    surface = cairo_pdf_surface_create_for_stream(writePdfStream, &stream, sheet_layout::kPageWidth,
                                                  sheet_layout::kPageHeight);
    const auto set = [&](cairo_pdf_metadata_t key, const std::string& value) {
      if (!value.empty()) cairo_pdf_surface_set_metadata(surface, key, value.c_str());
    };
    set(CAIRO_PDF_METADATA_TITLE, properties.title.empty() ? "roofspan" : properties.title);
    set(CAIRO_PDF_METADATA_AUTHOR, properties.author);
    set(CAIRO_PDF_METADATA_SUBJECT, properties.subject);
    set(CAIRO_PDF_METADATA_KEYWORDS, properties.keywords);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "roofspan");
    // Without a date of its own cairo writes the time of writing.
    if (properties.created != 0) {
      set(CAIRO_PDF_METADATA_CREATE_DATE, isoUtcTime(properties.created));
    }
    cr = cairo_create(surface);
    if (canvas) {
      canvas->retarget(cr);
    } else {
      canvas.emplace(cr);
    }
  }
};

}  // namespace roofspan
