#pragma once

#include <map>
#include <string>
#include <vector>

namespace roofspan::testing {

// What poppler's tools read in a PDF file; each tool's run is bounded in time.

// The page count pdfinfo gives; -1 when it cannot read the file.
int pdfPageCount(const std::string& path);

// The text pdftotext finds on the pages first to last (1-based, 0: to the end), in its
// layout mode: each line of a page one line of text.
std::string pdfText(const std::string& path, int first = 1, int last = 0);

// The document information pdfinfo gives, field by field ("Title", "Author", ...), in
// UTF-8; its dates as YYYY-MM-DDThh:mm:ss and the zone (Z for UTC) when isoDates.
std::map<std::string, std::string> pdfInfo(const std::string& path, bool isoDates = false);

// pdffonts' table of the fonts the file uses.
std::string pdfFonts(const std::string& path);

// One word as pdftotext -bbox places it, in PDF points from the top left of its page.
struct PdfWord {
  int page = 0;  // 1-based
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};
std::vector<PdfWord> pdfWords(const std::string& path);

// For each page, the share of its area that pdftoppm renders dark, at a coarse
// resolution: 0 for a blank page.
std::vector<double> pdfInkPerPage(const std::string& path);

// Each page as pdftoppm renders it in grey at the resolution, the bytes of its PGM image.
std::vector<std::string> pdfPageImages(const std::string& path, int dpi);

// What is wrong with the file's cross-reference, read strictly (poppler mends a wrong
// one silently): startxref must name the table, the table must have an entry for
// every object from 0 to the trailer's /Size, and each entry in use must give the
// offset where its object's "n 0 obj" begins. Empty when nothing is.
std::string pdfCrossReferenceFault(const std::string& pdf);

// The text with every run of blanks made one blank and blanks at line ends removed.
std::string singleSpaced(const std::string& text);

// A row of a table command's CSV (of every column) as its sheet shows it, one blank
// between values: the sequence and the five criteria (the first six fields), then each
// support's governing value (the next three) marked δ where the last three fields say
// the deflection (たわみ) governs it and σ where the stress (応力) does. Empty for a row
// of another number of fields.
std::string sheetRowOfCsv(const std::string& csvLine);

}  // namespace roofspan::testing
