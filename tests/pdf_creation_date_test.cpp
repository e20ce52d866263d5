// When a PDF says it was made: the midnight (UTC) that begins its --date when that is a
// date of the calendar, so that the same request makes the same bytes; else the time
// it is written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/catalog_fixture.h"
#include "tests/pdf_check.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The kinds of PDF, each written to out (a file, or for a split catalogue the folder
// that takes one file a sheet) with --date date.
struct Kind {
  const char* name;
  const char* file;  // the PDF looked at, under out
  std::vector<std::string> arguments;
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"table sheet", "", {"span", "--ix", "200", "--zx", "40", "--format", "pdf", "-o"}},
      {"calculation sheet",
       "",
       {"check", "--ix", "200", "--zx", "40", "--span", "2", "--load", "100", "--format", "pdf",
        "-o"}},
      {"catalogue", "", {"catalog", "@csv", "--format", "pdf", "-o"}},
      {"split file", "/B-7-load.pdf", {"catalog", "@csv", "--split"}},
  };
  return all;
}

// Writes kind's PDF into out with --date date (none when empty); returns the path of
// the file to read.
std::string write(const TempDir& dir, const Kind& kind, const std::string& out,
                  const std::string& date) {
  std::vector<std::string> arguments;
  for (const std::string& a : kind.arguments) {
    arguments.push_back(a == "@csv" ? dir.file("in.csv") : a);
  }
  arguments.push_back(out);
  if (!std::string(kind.file).empty()) fs::create_directory(out);
  if (!date.empty()) {
    arguments.push_back("--date");
    arguments.push_back(date);
  }
  const ChildResult run = testing::roofspan(arguments);
  EXPECT_EQ(run.status, 0) << kind.name << ": " << run.errorOutput;
  return out + kind.file;
}

void writeCatalogueInput(const TempDir& dir) {
  std::ofstream(dir.file("in.csv")) << "name,t,ix,zx,table\nA-1,0.8,120,25,span\n"
                                       "B-7,1.2,200,40,both\n";
}

TEST(PdfCreationDate, ADateOfTheCalendarMakesTheSameBytesAtItsMidnight) {
  TempDir dir;
  writeCatalogueInput(dir);
  std::vector<std::string> first;
  for (const Kind& kind : kinds()) {
    first.push_back(write(dir, kind, dir.file(std::string("1-") + kind.name), "2027-01-04"));
  }
  // Long enough that the time of writing, in whole seconds, is another.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  for (std::size_t i = 0; i < kinds().size(); ++i) {
    const Kind& kind = kinds()[i];
    SCOPED_TRACE(kind.name);
    const std::string again =
        write(dir, kind, dir.file(std::string("2-") + kind.name), "2027-01-04");
    EXPECT_EQ(pdfInfo(first[i], true)["CreationDate"], "2027-01-04T00:00:00Z");
    std::ifstream a(first[i], std::ios::binary);
    std::ifstream b(again, std::ios::binary);
    const std::string bytesA{std::istreambuf_iterator<char>(a), {}};
    const std::string bytesB{std::istreambuf_iterator<char>(b), {}};
    ASSERT_FALSE(bytesA.empty());
    EXPECT_TRUE(bytesA == bytesB) << "two runs a second apart differ";
  }
}

// Seconds since 1970 of pdfinfo's YYYY-MM-DDThh:mm:ssZ; -1 for any other text.
std::int64_t secondsOf(const std::string& iso) {
  static const std::regex form(
      "([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})Z");
  std::smatch m;
  if (!std::regex_match(iso, m, form)) return -1;
  using namespace std::chrono;
  const sys_days day{year{std::stoi(m[1])} / std::stoi(m[2]) / std::stoi(m[3])};
  return day.time_since_epoch().count() * 86400 + std::stoll(m[4]) * 3600 + std::stoll(m[5]) * 60 +
         std::stoll(m[6]);
}

std::int64_t now() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// No midnight to be made at: the time of writing, whatever the title block shows; and
// with no date, though a catalogue's sheets show the day it began.
TEST(PdfCreationDate, AnyOtherDateLeavesTheTimeOfWriting) {
  TempDir dir;
  writeCatalogueInput(dir);
  const char* dates[] = {"",           "2023-02-29",    "2027-13-01", "2027-1-4",
                         "2027/01/04", "令和9年1月4日", "1969-12-31"};
  int written = 0;
  for (const char* date : dates) {
    for (const Kind& kind : kinds()) {
      SCOPED_TRACE(std::string(kind.name) + " dated " + date);
      const std::int64_t before = now();
      const std::string pdf = write(dir, kind, dir.file(std::to_string(written++)), date);
      const std::int64_t after = now();
      const std::int64_t made = secondsOf(pdfInfo(pdf, true)["CreationDate"]);
      EXPECT_GE(made, before);
      EXPECT_LE(made, after);
    }
  }
}

}  // namespace
}  // namespace roofspan
