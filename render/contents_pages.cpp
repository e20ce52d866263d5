/*
 * Draws one contents page through the document's shared cairo context and counts it among the
 * document's pages. A drawing object is built for the single call and works from the top down:
 * title and column heads, the entries one fixed pitch apart, then the foot, after which it ends
 * the page. The page count and the outline belong to the shared parts, so they carry over from
 * this page to whatever is drawn next.
 */
#include "render/contents_pages.h"

#include <string>

#include "render/sheet_parts.h"

namespace roofspan {
namespace {

using namespace sheet_layout;

constexpr double kHeadingShade = 0.93;
constexpr double kDetailEnd = 0.52;  // of the text block's width: where t ends
constexpr double kTableStart = 0.57;

// Turns a share of the text block's width into an x on the page: 0 gives kLeft and 1 gives kRight.
// The detail thus ends at 52 % of the width and the table begins at 57 %, which keeps 5 % clear
// between them.
double across(double share) { return kLeft + (kRight - kLeft) * share; }

class ContentsPages {
 public:
  ContentsPages(SheetDocumentParts& parts, const ContentsPage& contents)
      : p_(parts), canvas_(*parts.canvas), contents_(contents) {}

  void draw() {
    if (contents_.page == 1) p_.outline.addTop(contents_.title);
    heading();
    // The first entry starts one pitch below the top of the heads, right under their row. The
    // entries must already be cut to one page's worth, as y runs on without starting another page.
    double y = headsTop() + kContentsPitch;
    for (const ContentsEntry& each : contents_.entries) {
      entry(each, y);
      y += kContentsPitch;
    }
    foot();
    // The flush must come before cairo_show_page, which ends the page: marks reaching cairo later
    // would land on the next one.
    canvas_.flush();
    cairo_show_page(p_.cr);
    ++p_.pages;
    p_.outline.pageShown();
  }

 private:
  static double headsTop() { return kTop + kTitleRow + kGap; }

  void heading() {
    canvas_.text(p_.title, contents_.title, kLeft, centredBaseline(kTop, kTitleRow, kTitleSize));
    canvas_.text(p_.text, contents_.subtitle, kRight, centredBaseline(kTop, kTitleRow, kTextSize),
                 1);
    const double top = headsTop();
    canvas_.fill(kLeft, top, kRight - kLeft, kContentsPitch, kHeadingShade);
    canvas_.line(kLeft, top, kRight, top, SheetCanvas::kRule);
    canvas_.line(kLeft, top + kContentsPitch, kRight, top + kContentsPitch);
    const double baseline = centredBaseline(top, kContentsPitch, kCellSize);
    canvas_.text(p_.cell, contents_.sectionHead, kLeft + 6, baseline);
    canvas_.text(p_.cell, contents_.detailHead, across(kDetailEnd), baseline, 1);
    canvas_.text(p_.cell, contents_.tableHead, across(kTableStart), baseline);
    canvas_.text(p_.cell, contents_.pageHead, kRight - 6, baseline, 1);
  }

  // The entry's line, a link over all of it to the first page of its sheet. The
  // outline's update writes the link (cairo keeps some 300 bytes of each link to a page
  // not yet drawn until the document ends).
  void entry(const ContentsEntry& entry, double top) {
    const double baseline = centredBaseline(top, kContentsPitch, kCellSize);
    canvas_.text(p_.cell, entry.section, kLeft + 6, baseline);
    canvas_.text(p_.cell, entry.detail, across(kDetailEnd), baseline, 1);
    canvas_.text(p_.cell, entry.table, across(kTableStart), baseline);
    canvas_.text(p_.cell, std::to_string(entry.page), kRight - 6, baseline, 1);
    canvas_.line(kLeft, top + kContentsPitch, kRight, top + kContentsPitch);
    // Link rectangles count y upwards from the foot of the page, the drawing downwards from its
    // head, hence the subtraction. With a page 800 high, a pitch of 20 and top at 100, the link
    // spans 680 to 700.
    p_.outline.addLink(kLeft, kPageHeight - top - kContentsPitch, kRight, kPageHeight - top,
                       entry.target);
  }

  void foot() {
    canvas_.line(kLeft, kFootRule, kRight, kFootRule);
    canvas_.text(p_.foot, contents_.footer, kLeft, kFootBaseline);
    std::string number = std::to_string(contents_.page) + " / " + std::to_string(contents_.pages);
    // The contents pages begin the document, so one page number serves both counts: page 1 of 2 in
    // a document of 40 reads "1 / 2", the documentPage text, then "1 / 40".
    if (contents_.documentPages > 0) {
      number += contents_.documentPage + std::to_string(contents_.page) + " / " +
                std::to_string(contents_.documentPages);
    }
    canvas_.text(p_.foot, number, kRight, kFootBaseline, 1);
  }

  SheetDocumentParts& p_;
  SheetCanvas& canvas_;
  const ContentsPage& contents_;
};

}  // namespace

void drawContents(SheetDocumentParts& parts, const ContentsPage& contents) {
  ContentsPages(parts, contents).draw();
}

}  // namespace roofspan
