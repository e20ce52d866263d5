/*
 * Reads PDF files back for the tests. Functions given a path run a poppler tool through one helper
 * and either return its standard output or pick fields, words and the page count out of it by
 * regular expression. Page rendering instead goes through image files in a temporary folder, and
 * the ink shares are computed from those images. The cross-reference check and the two text
 * helpers start no tool and work on strings the caller already holds.
 */
#include "tests/pdf_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>

#include "tests/child_process.h"
#include "tests/temp_dir.h"

namespace roofspan::testing {
namespace {

// Only the output comes back, not the exit status, so callers must recognise a failed tool by text
// that lacks what they look for.
std::string run(std::vector<std::string> argv) {
  ChildOptions options;
  options.argv = std::move(argv);
  options.inputClosed = true;
  options.printer = false;
  options.timeoutMilliseconds = 60000;
  return runChild(options).output;
}

}  // namespace

int pdfPageCount(const std::string& path) {
  std::smatch match;
  std::string info = run({"/usr/bin/pdfinfo", path});
  // The leading newline ties the match to the start of a line.
  static const std::regex pages("\nPages: +([0-9]+)");
  return std::regex_search(info, match, pages) ? std::stoi(match[1]) : -1;
}

std::map<std::string, std::string> pdfInfo(const std::string& path, bool isoDates) {
  std::map<std::string, std::string> fields;
  // The name part cannot hold a colon, so the line splits at its first one: "CreationDate:
  // 2027-01-04T00:00:00Z" keeps the colons of its time in the value.
  static const std::regex field("^([A-Za-z ]+): +(.*)$");
  std::vector<std::string> argv = {"/usr/bin/pdfinfo", "-enc", "UTF-8", path};
  if (isoDates) argv.insert(argv.begin() + 1, "-isodates");
  const std::string info = run(argv);
  for (std::size_t at = 0; at < info.size();) {
    std::size_t end = info.find('\n', at);
    if (end == std::string::npos) end = info.size();
    const std::string line = info.substr(at, end - at);
    std::smatch match;
    if (std::regex_match(line, match, field)) fields[match[1]] = match[2];
    at = end + 1;
  }
  return fields;
}

std::string pdfText(const std::string& path, int first, int last) {
  std::vector<std::string> argv = {"/usr/bin/pdftotext", "-layout", "-enc", "UTF-8", "-f",
                                   std::to_string(first)};
  // Without -l pdftotext reads on to the last page.
  if (last > 0) argv.insert(argv.end(), {"-l", std::to_string(last)});
  argv.insert(argv.end(), {path, "-"});
  return run(argv);
}

std::string pdfFonts(const std::string& path) { return run({"/usr/bin/pdffonts", path}); }

std::vector<PdfWord> pdfWords(const std::string& path) {
  std::string html = run({"/usr/bin/pdftotext", "-bbox", "-enc", "UTF-8", path, "-"});
  std::vector<PdfWord> words;
  int page = 0;
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::size_t lineStart = 0;
  while (lineStart < html.size()) {
    std::size_t lineEnd = html.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = html.size();
    std::string line = html.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    // Words carry no page number of their own; each takes the count of page elements seen so far.
    if (line.find("<page ") != std::string::npos) ++page;
    std::smatch m;
    if (!std::regex_search(line, m, word)) continue;
    // The text is stored as it stands in the HTML, so an escaped character such as &amp; stays
    // escaped.
    words.push_back(
        {page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
  }
  return words;
}

// The share of dark pixels of a binary PGM image (P5, 8 bits).
double inkOf(const std::string& pgm) {
  // Exactly one blank is taken after 255, because the next byte is already a pixel and may itself
  // have the value of a blank. "P5\n4 2\n255\n" is 11 bytes, so its 8 pixels start at offset 11.
  static const std::regex header(R"(^P5\s+([0-9]+)\s+([0-9]+)\s+255\s)");
  std::smatch m;
  if (!std::regex_search(pgm, m, header)) return -1;
  std::size_t pixels = std::stoul(m[1]) * std::stoul(m[2]);
  std::size_t start = m[0].length();
  if (pgm.size() < start + pixels || pixels == 0) return -1;
  // Where char is signed, a light pixel of 200 would read as -56 and count as dark without the
  // cast.
  std::size_t dark = std::count_if(pgm.begin() + static_cast<std::ptrdiff_t>(start), pgm.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 128; });
  return static_cast<double>(dark) / static_cast<double>(pixels);
}

std::vector<std::string> pdfPageImages(const std::string& path, int dpi) {
  TempDir dir;
  run({"/usr/bin/pdftoppm", "-gray", "-r", std::to_string(dpi), path, dir.file("page")});
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    pages.push_back(entry.path().string());
  }
  // The directory iterator gives no particular order.
  std::sort(pages.begin(), pages.end());  // page-1 ... page-9, or page-01 ... page-12
  std::vector<std::string> images;
  for (const std::string& page : pages) {
    std::ifstream in(page, std::ios::binary);
    images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return images;
}

std::vector<double> pdfInkPerPage(const std::string& path) {
  std::vector<double> ink;
  for (const std::string& page : pdfPageImages(path, 50)) ink.push_back(inkOf(page));
  return ink;
}

std::string pdfCrossReferenceFault(const std::string& pdf) {
  std::smatch m;
  static const std::regex tail(R"(^startxref\s+([0-9]+)\s+%%EOF\s*$)");
  const std::size_t last = pdf.rfind("startxref");
  // With no startxref this is the empty string, which the pattern below then refuses.
  const std::string end = pdf.substr(last == std::string::npos ? pdf.size() : last);
  if (!std::regex_search(end, m, tail)) return "no startxref at the end";
  const std::size_t table = std::stoul(m[1]);
  static const std::regex head(R"(^xref\s+0\s+([0-9]+)\s+)");
  // Clamped because substr throws when the offset lies past the end.
  const std::string from = pdf.substr(std::min(table, pdf.size()));
  if (!std::regex_search(from, m, head)) return "startxref names no table of object 0 on";
  const std::size_t count = std::stoul(m[1]);
  // The header match includes the blanks after the count, so this is the first byte of entry 0.
  std::size_t at = table + m[0].length();
  for (std::size_t n = 0; n < count; ++n, at += 20) {
    if (at + 20 > pdf.size()) return "the table ends at entry " + std::to_string(n);
    const std::string entry = pdf.substr(at, 20);
    // In the 20 bytes of an entry, the offset fills 0 to 9 and the letter stands at 17.
    if (entry[17] == 'f') continue;
    if (entry[17] != 'n') return "entry " + std::to_string(n) + " is neither n nor f";
    const std::string object = std::to_string(n) + " 0 obj";
    if (pdf.compare(std::stoul(entry.substr(0, 10)), object.size(), object) != 0) {
      return "entry " + std::to_string(n) + " does not give where its object begins";
    }
  }
  static const std::regex size(R"(trailer\s*<<[^>]*/Size ([0-9]+))");
  if (!std::regex_search(from, m, size) || std::stoul(m[1]) != count) {
    return "the trailer's /Size is not the table's count";
  }
  return {};
}

std::string singleSpaced(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    // A blank is written only once a further character follows on the same line, so those at line
    // starts vanish too: "a \t b  \n  c" becomes "a b\nc".
    if (blank && c != '\n' && !out.empty() && out.back() != '\n') out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

std::string sheetRowOfCsv(const std::string& csvLine) {
  std::vector<std::string> fields;
  // Running up to and including the size gives a trailing comma its empty last field.
  for (std::size_t at = 0; at <= csvLine.size();) {
    const std::size_t end = std::min(csvLine.find(',', at), csvLine.size());
    fields.push_back(csvLine.substr(at, end - at));
    at = end + 1;
  }
  if (fields.size() != 12) return {};
  std::string row = fields[0];
  for (std::size_t f = 1; f < 6; ++f) row += " " + fields[f];
  for (std::size_t s = 0; s < 3; ++s) {
    // Value 6 goes with criterion 9, 7 with 10 and 8 with 11; anything but たわみ is marked σ.
    row += " " + fields[6 + s] + (fields[9 + s] == "たわみ" ? " δ" : " σ");
  }
  return row;
}

}  // namespace roofspan::testing
