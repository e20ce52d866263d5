#include "tests/pdf_check.h"

#include <regex>
#include <string_view>

#include "platform/child_process.h"

namespace roofspan::testing {
namespace {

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
  static const std::regex pages("\nPages: +([0-9]+)");
  return std::regex_search(info, match, pages) ? std::stoi(match[1]) : -1;
}

std::string pdfText(const std::string& path, int first, int last) {
  std::vector<std::string> argv = {"/usr/bin/pdftotext", "-layout", "-enc", "UTF-8", "-f",
                                   std::to_string(first)};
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
    if (line.find("<page ") != std::string::npos) ++page;
    std::smatch m;
    if (!std::regex_search(line, m, word)) continue;
    words.push_back(
        {page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
  }
  return words;
}

std::string singleSpaced(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && c != '\n' && !out.empty() && out.back() != '\n') out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

}  // namespace roofspan::testing
