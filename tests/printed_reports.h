#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roofspan::testing {

// One run that prints the span-based table for Ix 200 / Zx 40 (50 rows), then the
// load-based table for Ix 100 / Zx 20 (76 rows), and ends from the main menu.
extern const std::string kTwoReports;

// The rows of both reports as a line of text shows them: fields one blank apart.
std::vector<std::string> twoReportsRows();

// Whether the PDF file holds the two reports: four pages, two per report, none blank,
// each with the heading of its report, and every row of both as a line of its text.
::testing::AssertionResult holdsTheTwoReports(const std::string& pdfPath);

// Whether every word of the PDF file starts on a column of the sheet's grid and lies
// within its margins.
::testing::AssertionResult wordsOnTheGrid(const std::string& pdfPath);

}  // namespace roofspan::testing
