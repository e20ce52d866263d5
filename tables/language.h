#pragma once

#include <string_view>

namespace roofspan {

// The language of the words and headings of the formats beside the report (csv, json,
// the sheet, the chart): Japanese by default, or English. The report as printed has
// its own words, in Japanese, and keeps them.
enum class Language { Ja, En };

// A text in both languages, UTF-8.
struct Words {
  std::string_view ja;
  std::string_view en;
  constexpr std::string_view in(Language language) const {
    return language == Language::En ? en : ja;
  }
};

// The language's name, as --lang takes it: "ja", "en".
constexpr std::string_view languageName(Language language) {
  return language == Language::En ? "en" : "ja";
}

}  // namespace roofspan
