#pragma once

#include <memory>
#include <string>

#include "platform/device.h"
#include "render/page.h"

namespace roofspan {

// The grid of a printed sheet: every character sits at its column times the cell width
// and its line times the line pitch, whatever the font's own advances. The reports'
// widest line (77 columns) and longest page (62 lines) fit with room to spare.
inline constexpr int kSheetColumns = 80;
inline constexpr int kSheetLines = 64;

// The sheet's measures in PDF points: A4 portrait, margins of 15 mm; the font is as
// large as the cell width (a half-width character is half an em) and the line pitch
// (with a little space between lines) allow.
inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;
inline constexpr double kSheetWidth = 210 * kPointsPerMillimetre;
inline constexpr double kSheetHeight = 297 * kPointsPerMillimetre;
inline constexpr double kMargin = 15 * kPointsPerMillimetre;
inline constexpr double kLinePitch = (kSheetHeight - 2 * kMargin) / kSheetLines;
inline constexpr double kFontSize =
    (2 * (kSheetWidth - 2 * kMargin) / kSheetColumns) < kLinePitch / 1.15
        ? 2 * (kSheetWidth - 2 * kMargin) / kSheetColumns
        : kLinePitch / 1.15;
inline constexpr double kCellWidth = kFontSize / 2;

// Renders printed pages into a PDF document: A4 portrait, margins of 15 mm, the font of
// pageFontFamily() embedded, the text kept so that it can be searched and copied. Each
// page is drawn and written out as it comes; the document is complete after finish().
// A page longer than the sheet goes on to the next sheet. Part of the drawing module.
class PdfRenderer final : public PageSink {
 public:
  // A renderer writing its document to out; nullptr when no usable font is installed.
  static std::unique_ptr<PdfRenderer> open(OutputDevice& out);
  ~PdfRenderer() override;
  PdfRenderer(const PdfRenderer&) = delete;
  PdfRenderer& operator=(const PdfRenderer&) = delete;

  void printPage(const Page& page) override;

  // Writes the rest of the document (fonts, page tree, trailer); returns the first
  // failure of the output, as does failure() at any time.
  WriteFailure finish();
  WriteFailure failure() const;

  struct Parts;  // the cairo and Pango objects

 private:
  explicit PdfRenderer(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace roofspan
