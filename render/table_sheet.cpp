#include "render/table_sheet.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/contents_pages.h"
#include "render/sheet_layout.h"
#include "render/sheet_parts.h"

namespace roofspan {
namespace {

using namespace sheet_layout;

constexpr double kFieldLabel = 72;  // the width of the fields' labels
constexpr double kValueEnd = 158;   // where a property's value ends, from the left edge
constexpr double kFirstColumnWidth = 58;
constexpr double kColumnWidth = 64;  // the widest a value column gets

constexpr double kShade = 0.88;         // the grey of a governing cell
constexpr double kHeadingShade = 0.93;  // the grey behind the headings of a block

// Joins texts into a stamp's key; the separator is in none of the sheets' texts.
void keyAdd(std::string& key, std::string_view part) {
  key.append(part);
  key.push_back('\x1F');
}

}  // namespace

namespace {

using Parts = SheetDocumentParts;

// One sheet laid out: the columns' places, the pages its rows need, and the drawing of
// each page. What every sheet of the document repeats is drawn as stamps; only the
// section's own texts and values are drawn page by page.
class SheetPages {
 public:
  SheetPages(Parts& parts, const SheetData& sheet)
      : p_(parts),
        canvas_(*parts.canvas),
        sheet_(sheet),
        shape_(sheetShape(sheet)),
        layout_(paginate(shape_)) {
    placeColumns();
  }

  void draw() {
    const std::size_t rows = sheet_.rows();
    const std::size_t first = layout_.firstRows;
    const std::size_t later = layout_.laterRows;
    const std::size_t pages = layout_.pages;
    std::size_t next = 0;
    for (std::size_t page = 1; page <= pages; ++page) {
      if (page == 1) {
        addOutline();
        canvas_.stamp(firstPageKey(), kPageWidth, kPageHeight, [&] { firstPageBlocks(); });
        firstPageValues();
      } else {
        continuationHeading(kTop);
      }
      // The contents' links lead to the sheet's first page.
      if (sheet_.documentPages > 0 && page == 1) p_.outline.markTarget();
      const std::size_t count = std::min(rows - next, page == 1 ? first : later);
      const double top = page == 1 ? firstTableTop() : continuationTableTop();
      table(top, next, count);
      next += count;
      if (page == pages) {
        closing(top + headsHeight() +
                kRowPitch * static_cast<double>(std::max<std::size_t>(count, 1)));
      }
      foot(page, pages);
      canvas_.flush();
      cairo_show_page(p_.cr);
      ++p_.pages;
      p_.outline.pageShown();
    }
  }

 private:
  double titleBlockHeight() const { return roofspan::titleBlockHeight(shape_); }
  double propertiesTop() const { return roofspan::propertiesTop(shape_); }
  bool hasProperties() const { return roofspan::hasProperties(shape_); }
  double propertiesHeight() const { return roofspan::propertiesHeight(shape_); }
  double propertiesSplit() const { return kLeft + (kRight - kLeft) * 0.42; }
  double headsHeight() const { return layout_.headsHeight; }
  double firstTableTop() const { return layout_.firstTableTop; }

  // The room the closing lines take under the table.
  double closingHeight() const { return roofspan::closingHeight(shape_); }

  // The columns centred in the text block; each column's values right-aligned under
  // the middle of its head, as wide as its widest value, their ends on the grid of
  // the digits' advance from the table's left edge: then a row's values are written
  // as one string with few moves.
  void placeColumns() {
    const std::size_t n = sheet_.columns.size();
    const double rest = n > 1 ? std::min(kColumnWidth, (kRight - kLeft - kFirstColumnWidth) /
                                                           static_cast<double>(n - 1))
                              : 0;
    std::vector<double> widths;
    widths.reserve(n);
    for (std::size_t c = 0; c < n; ++c) {
      const double own = sheet_.columns[c].width;
      widths.push_back(own > 0 ? own : c == 0 ? kFirstColumnWidth : rest);
    }
    double width = 0;
    for (double w : widths) width += w;
    // Columns of their own widths are narrowed together to the text block.
    const double scale = width > kRight - kLeft ? (kRight - kLeft) / width : 1;
    double x = kLeft + (kRight - kLeft - width * scale) / 2;
    for (std::size_t c = 0; c < n; ++c) {
      edges_.push_back(x);
      x += widths[c] * scale;
    }
    edges_.push_back(x);
    std::vector<double> widest(n, 0.0);
    for (std::size_t r = 0; r < sheet_.rows(); ++r) {
      for (std::size_t c = 0; c < n; ++c) {
        widest[c] = std::max(widest[c], PageText::width(p_.cell, sheet_.cell(r, c)));
      }
    }
    const double digit = PageText::width(p_.cell, "0");
    for (std::size_t c = 0; c < n; ++c) {
      const double end = (edges_[c] + edges_[c + 1]) / 2 + widest[c] / 2;
      valueEnds_.push_back(edges_[0] + std::round((end - edges_[0]) / digit) * digit);
    }
  }

  // The sheet's entries lead to its first page, the one drawn next.
  void addOutline() {
    if (!sheet_.outlineSection.empty()) p_.outline.addTop(sheet_.outlineSection);
    if (!sheet_.outlineSheet.empty()) p_.outline.addUnder(sheet_.outlineSheet);
  }

  std::string firstPageKey() const {
    std::string key = "first";
    keyAdd(key, sheet_.title);
    for (const auto& [label, value] : sheet_.titleFields) keyAdd(key, label);
    keyAdd(key, sheet_.propertiesHeading);
    for (const SheetProperty& property : sheet_.properties) keyAdd(key, property.label);
    keyAdd(key, sheet_.basisHeading);
    for (const std::string& line : sheet_.basis) keyAdd(key, line);
    keyAdd(key, sheet_.note);
    return key;
  }

  // The frames, labels and headings of the title block and the block of properties and
  // basis, the basis and the note.
  void firstPageBlocks() {
    const double height = titleBlockHeight();
    canvas_.box(kLeft, kTop, kRight - kLeft, height);
    canvas_.text(p_.title, sheet_.title, kLeft + 8, centredBaseline(kTop, kTitleRow, kTitleSize));
    double y = kTop + kTitleRow;
    if (!sheet_.titleFields.empty()) {
      canvas_.line(kLeft, y, kRight, y, SheetCanvas::kRule);
      canvas_.line(kLeft + kFieldLabel, y, kLeft + kFieldLabel, kTop + height);
    }
    for (const auto& [label, value] : sheet_.titleFields) {
      if (y > kTop + kTitleRow) canvas_.line(kLeft, y, kRight, y);
      canvas_.text(p_.text, label, kLeft + 8, centredBaseline(y, kFieldPitch, kTextSize));
      y += kFieldPitch;
    }
    if (hasProperties()) propertiesFrame(propertiesTop());
  }

  void propertiesFrame(double top) {
    const double split = propertiesSplit();
    const double height = propertiesHeight();
    const double linesEnd = top + height - (sheet_.note.empty() ? 0 : kFieldPitch);
    canvas_.fill(kLeft, top, kRight - kLeft, kFieldPitch, kHeadingShade);
    canvas_.box(kLeft, top, kRight - kLeft, height);
    canvas_.line(kLeft, top + kFieldPitch, kRight, top + kFieldPitch);
    canvas_.line(split, top, split, linesEnd);
    const double headingBaseline = centredBaseline(top, kFieldPitch, kTextSize);
    canvas_.text(p_.text, sheet_.propertiesHeading, kLeft + 8, headingBaseline);
    canvas_.text(p_.text, sheet_.basisHeading, split + 8, headingBaseline);
    double y = top + kFieldPitch + 3;
    for (const SheetProperty& property : sheet_.properties) {
      canvas_.text(p_.cell, property.label, kLeft + 8, centredBaseline(y, kLinePitch, kCellSize));
      y += kLinePitch;
    }
    y = top + kFieldPitch + 3;
    for (const std::string& line : sheet_.basis) {
      canvas_.text(p_.cell, line, split + 8, centredBaseline(y, kLinePitch, kCellSize));
      y += kLinePitch;
    }
    if (!sheet_.note.empty()) {
      canvas_.line(kLeft, linesEnd, kRight, linesEnd);
      canvas_.text(p_.cell, sheet_.note, kLeft + 8,
                   centredBaseline(linesEnd, kFieldPitch, kCellSize));
    }
  }

  // The section's own texts of the first page: the fields' values, the properties'
  // values, right-aligned, and their units.
  void firstPageValues() {
    double y = kTop + kTitleRow;
    for (const auto& [label, value] : sheet_.titleFields) {
      canvas_.text(p_.text, value, kLeft + kFieldLabel + 8,
                   centredBaseline(y, kFieldPitch, kTextSize));
      y += kFieldPitch;
    }
    y = propertiesTop() + kFieldPitch + 3;
    for (const SheetProperty& property : sheet_.properties) {
      const double baseline = centredBaseline(y, kLinePitch, kCellSize);
      canvas_.text(p_.cell, property.value, kLeft + kValueEnd, baseline, 1);
      canvas_.text(p_.cell, property.unit, kLeft + kValueEnd + 4, baseline);
      y += kLinePitch;
    }
  }

  void continuationHeading(double top) {
    std::string heading =
        sheet_.section.empty() ? sheet_.title : sheet_.section + sheet_.separator + sheet_.title;
    canvas_.text(p_.text, heading + sheet_.continued, kLeft, top + 12);
    canvas_.line(kLeft, top + kContinuationHead - 2, kRight, top + kContinuationHead - 2);
  }

  // The group whose head stands over the column, or none.
  const SheetColumnGroup* groupOf(std::size_t column) const {
    for (const SheetColumnGroup& group : sheet_.groups) {
      if (column >= group.first && column < group.first + group.count) return &group;
    }
    return nullptr;
  }

  std::string tableKey(double top, std::size_t count) const {
    std::string key = "table";
    keyAdd(key, std::to_string(top) + " " + std::to_string(count) + " " +
                    std::to_string(sheet_.rowsPerGroup));
    for (const SheetColumn& column : sheet_.columns) {
      keyAdd(key, column.head);
      keyAdd(key, column.tag);
    }
    for (const SheetColumnGroup& group : sheet_.groups) {
      keyAdd(key, std::to_string(group.first) + " " + std::to_string(group.count));
      keyAdd(key, group.label);
    }
    return key;
  }

  // The governing cells' shade under the frame, the table's frame and heads for the rows,
  // its sequence, then the rows' values, row by row: a row's values are then written as
  // one string with few moves.
  void table(double top, std::size_t first, std::size_t count) {
    const double bodyTop = top + headsHeight();
    shade(bodyTop, first, count);
    canvas_.stamp(tableKey(top, count), kPageWidth, kPageHeight, [&] { tableFrame(top, count); });
    for (std::size_t c = 0; c < sheet_.columns.size(); ++c) {
      if (!sheet_.columns[c].sequence) continue;
      std::string key = "sequence " + std::to_string(top) + " " + std::to_string(valueEnds_[c]);
      for (std::size_t r = first; r < first + count; ++r) keyAdd(key, cellOf(r, c));
      canvas_.stamp(key, kPageWidth, kPageHeight, [&] {
        for (std::size_t r = 0; r < count; ++r) cell(bodyTop, r, first + r, c);
      });
    }
    for (std::size_t r = 0; r < count; ++r) {
      for (std::size_t c = 0; c < sheet_.columns.size(); ++c) {
        if (!sheet_.columns[c].sequence) cell(bodyTop, r, first + r, c);
      }
    }
  }

  // Each column's run of shaded cells as one rectangle: a criterion mostly governs many
  // rows together.
  void shade(double bodyTop, std::size_t first, std::size_t count) {
    const auto shaded = [&](std::size_t line, std::size_t c) {
      return sheet_.isShaded(first + line, c);
    };
    for (std::size_t c = 0; c < sheet_.columns.size(); ++c) {
      for (std::size_t line = 0; line < count;) {
        if (!shaded(line, c)) {
          ++line;
          continue;
        }
        const std::size_t start = line;
        while (line < count && shaded(line, c)) ++line;
        canvas_.fill(edges_[c], bodyTop + kRowPitch * static_cast<double>(start),
                     edges_[c + 1] - edges_[c], kRowPitch * static_cast<double>(line - start),
                     kShade);
      }
    }
  }

  std::string_view cellOf(std::size_t row, std::size_t column) const {
    return sheet_.cell(row, column);
  }

  // The value of a row at the line of the page's table.
  void cell(double bodyTop, std::size_t line, std::size_t row, std::size_t column) {
    const double baseline =
        centredBaseline(bodyTop + kRowPitch * static_cast<double>(line), kRowPitch, kCellSize);
    if (sheet_.columns[column].left) {
      canvas_.text(p_.cell, cellOf(row, column), edges_[column] + 3, baseline);
      return;
    }
    canvas_.text(p_.cell, cellOf(row, column), valueEnds_[column], baseline, 1);
  }

  // The closing lines under the last page's table.
  void closing(double tableBottom) {
    double y = tableBottom + kGap;
    for (const std::string& line : sheet_.closing) {
      canvas_.text(p_.cell, line, kLeft, centredBaseline(y, kLinePitch, kCellSize));
      y += kLinePitch;
    }
  }

  void tableFrame(double top, std::size_t count) {
    const std::size_t n = sheet_.columns.size();
    const double bodyTop = top + headsHeight();
    const double bottom =
        bodyTop + kRowPitch * static_cast<double>(std::max<std::size_t>(count, 1));
    heads(top);
    canvas_.box(edges_[0], top, edges_[n] - edges_[0], bottom - top);
    canvas_.line(edges_[0], bodyTop, edges_[n], bodyTop, SheetCanvas::kRule);
    for (std::size_t c = 1; c < n; ++c) {
      const SheetColumnGroup* group = groupOf(c);
      const bool inside = group != nullptr && c > group->first;
      canvas_.line(edges_[c], inside ? top + kHeadPitch : top, edges_[c], bottom);
    }
    const std::size_t perGroup = std::max<std::size_t>(sheet_.rowsPerGroup, 1);
    for (std::size_t r = perGroup; r < count; r += perGroup) {
      const double rowTop = bodyTop + kRowPitch * static_cast<double>(r);
      canvas_.line(edges_[0], rowTop, edges_[n], rowTop);
    }
    if (count == 0) {
      canvas_.text(p_.cell, sheet_.noRows, (edges_[0] + edges_[n]) / 2,
                   centredBaseline(bodyTop, kRowPitch, kCellSize), 0.5);
    }
    canvas_.line(kLeft, kFootRule, kRight, kFootRule);
  }

  // Each group's label over its columns; under it, or over the whole height of the
  // heads for a column of no group, the column's head and tag.
  void heads(double top) {
    for (const SheetColumnGroup& group : sheet_.groups) {
      const double from = edges_[group.first];
      const double to = edges_[std::min(group.first + group.count, sheet_.columns.size())];
      canvas_.text(p_.cell, group.label, (from + to) / 2,
                   centredBaseline(top, kHeadPitch, kCellSize), 0.5);
      canvas_.line(from, top + kHeadPitch, to, top + kHeadPitch);
    }
    for (std::size_t c = 0; c < sheet_.columns.size(); ++c) {
      const SheetColumn& column = sheet_.columns[c];
      const double middle = (edges_[c] + edges_[c + 1]) / 2;
      const double from = groupOf(c) != nullptr ? top + kHeadPitch : top;
      const double band = top + headsHeight() - from;
      const double lines = column.tag.empty() ? 1 : 2;
      const double first = from + (band - lines * kHeadPitch) / 2;
      canvas_.text(p_.cell, column.head, middle, centredBaseline(first, kHeadPitch, kCellSize),
                   0.5);
      if (!column.tag.empty()) {
        canvas_.text(p_.cell, column.tag, middle,
                     centredBaseline(first + kHeadPitch, kHeadPitch, kCellSize), 0.5);
      }
    }
  }

  // The sheet's page k / n, and the document's where it holds more than the sheet.
  void foot(std::size_t page, std::size_t pages) {
    canvas_.text(p_.foot, sheet_.footer, kLeft, kFootBaseline);
    std::string number = std::to_string(page) + " / " + std::to_string(pages);
    if (sheet_.documentPages > 0) {
      number += sheet_.documentPage + std::to_string(sheet_.firstPage + page - 1) + " / " +
                std::to_string(sheet_.documentPages);
    }
    canvas_.text(p_.foot, number, kRight, kFootBaseline, 1);
  }

  Parts& p_;
  SheetCanvas& canvas_;
  const SheetData& sheet_;
  const SheetShape shape_;
  const SheetPagination layout_;
  std::vector<double> edges_;      // each column's left edge, then the table's right edge
  std::vector<double> valueEnds_;  // where each column's values end
};

}  // namespace

std::unique_ptr<TableSheetRenderer> TableSheetRenderer::open(OutputDevice& out,
                                                             const DocumentProperties& properties) {
  auto parts = std::make_unique<Parts>();
  parts->stream.out = &out;
  if (!parts->loadFonts()) return nullptr;
  parts->properties = properties;
  parts->start();
  return std::unique_ptr<TableSheetRenderer>(new TableSheetRenderer(std::move(parts)));
}

TableSheetRenderer::TableSheetRenderer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

TableSheetRenderer::~TableSheetRenderer() = default;

void TableSheetRenderer::addContents(const ContentsPage& contents) {
  if (parts_->stream.failure != WriteFailure::None) return;
  drawContents(*parts_, contents);
}

void TableSheetRenderer::addSheet(const SheetData& sheet) {
  if (parts_->stream.failure != WriteFailure::None) return;
  SheetPages(*parts_, sheet).draw();
}

// cairo's own failure (out of memory) has cut the document short as surely as a
// failed write.
WriteFailure TableSheetRenderer::finish() {
  if (parts_->surface != nullptr) cairo_surface_finish(parts_->surface);
  if (parts_->stream.failure == WriteFailure::None && parts_->surface != nullptr &&
      cairo_surface_status(parts_->surface) != CAIRO_STATUS_SUCCESS) {
    parts_->stream.failure = WriteFailure::Other;
  }
  if (parts_->stream.failure == WriteFailure::None) {
    parts_->stream.failure = parts_->outline.writeUpdate(*parts_->stream.out);
  }
  return parts_->stream.failure;
}

WriteFailure TableSheetRenderer::failure() const { return parts_->stream.failure; }

WriteFailure TableSheetRenderer::restart(OutputDevice& out) {
  if (finish() != WriteFailure::None) return parts_->stream.failure;
  parts_->endSurface();
  parts_->outline = PdfOutline();
  parts_->stream.out = &out;
  parts_->pages = 0;
  parts_->start();
  return WriteFailure::None;
}

std::size_t TableSheetRenderer::pages() const { return parts_->pages; }

}  // namespace roofspan
