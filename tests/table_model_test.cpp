// The tables computed in process: a run-time error ends only the table or the run it
// was raised in, and the model keeps every row's stored and printed values.
#include "tables/table_model.h"

#include <gtest/gtest.h>

#include <string>

#include "app/main_menu.h"
#include "tables/load_table.h"
#include "tables/span_table.h"
#include "tests/expected_bytes.h"
#include "tests/fake_host.h"
#include "tests/session.h"
#include "textio/layout_writer.h"

namespace roofspan {
namespace {

using namespace testing;

PlateSection section(float ix, float zx) {
  PlateSection s;
  for (char& c : s.name) c = ' ';
  s.thickness = 1.2f;
  s.ix = ix;
  s.zx = zx;
  return s;
}

TEST(TablesInOneProcess, AFaultingSectionEndsOnlyItsOwnTable) {
  // The load table of Ix 0 raises the logarithm's singularity at its first row; the
  // next table, in the same process, is whole.
  EXPECT_EQ(errorRaisedBy([] { buildTableModel(kLoadTable, section(0.0f, 20.0f)); }),
            ErrorCode::LogSingularity);
  EXPECT_EQ(errorRaisedBy([] { buildTableModel(kSpanTable, section(2e17f, 1.0f)); }),
            ErrorCode::FloatInvalid);
  TableModel load = buildTableModel(kLoadTable, section(100.0f, 20.0f));
  ASSERT_EQ(load.rows.size(), 76u);
  // The worked first row: load 50 and its spans as stored and as printed.
  EXPECT_EQ(load.rows[0][0].integer, 50);
  EXPECT_EQ(load.rows[0][1].real, 4.7551384f);
  const char* printed[] = {"50", "4.755", "5.638", "6.693", "2.561", "3.347"};
  ASSERT_EQ(load.printed.width(), std::size(printed));
  for (std::size_t c = 0; c < std::size(printed); ++c) {
    EXPECT_EQ(load.printed[0][c].text, printed[c]) << c;
    EXPECT_FALSE(load.printed[0][c].overflow) << c;
  }
  EXPECT_EQ(load.printed[75][5].text, ".837");  // no zero before the point
  TableModel span = buildTableModel(kSpanTable, section(200.0f, 40.0f));
  ASSERT_EQ(span.rows.size(), 50u);
  EXPECT_EQ(span.printed[0][0].text, "1.00");
  EXPECT_EQ(span.rows[0][1].integer, 10752);
  EXPECT_EQ(span.printed[49][0].text, "5.90");
}

TEST(TablesInOneProcess, AValueItsReportFieldCannotHoldIsMarked) {
  // Ix 10^7: the simple-beam load at 1.00 m is 384 x 2.1e6 x 1e7 / (15 x 1e6) =
  // 537600000, nine digits for an eight-column field. Ix 9.9e16 saturates the integer.
  TableModel wide = buildTableModel(kSpanTable, section(1e7f, 40.0f));
  EXPECT_EQ(wide.printed[0][1].text, "537600000");
  EXPECT_TRUE(wide.printed[0][1].overflow);
  EXPECT_FALSE(wide.printed[0][3].overflow);  // the bending load, 4480
  TableModel saturated = buildTableModel(kSpanTable, section(9.9e16f, 40.0f));
  EXPECT_EQ(saturated.rows[0][2].integer, 2147483647);
  EXPECT_TRUE(saturated.printed[0][2].overflow);
  // The section as its block prints it: t in 5.2, Ix and Zx in 7.2, asterisks beyond.
  EXPECT_EQ(wide.thickness.text, "1.20");
  EXPECT_TRUE(wide.ix.overflow);
  EXPECT_FALSE(wide.zx.overflow);
}

TEST(RunsInOneProcess, AFaultEndsOnlyItsRunAndTheNextRunIsWhole) {
  // A load-based report of Ix 0 on the screen ends its run with the math error; a second
  // run in the same process goes through a whole span-based report to the stop.
  FakeHost first;
  first.start({"2\r\n2\r\nABC\r\n1.2\r\n0\r\n20\r\n"});
  EXPECT_EQ(first.run([&] { MainMenu(first.runtime()); }), 1);
  EXPECT_EQ(first.errorOutput.bytes, report("run-time error M6202: MATH", "- log: SING error"));
  FakeHost second;
  second.start({"1\r\n1\r\nABC\r\n1.2\r\n200\r\n40\r\n3\r\n3\r\n"});
  EXPECT_EQ(second.run([&] { MainMenu(second.runtime()); }), 0);
  EXPECT_EQ(second.errorOutput.bytes, "");
  // The menu's held prompt, the stop's message on the line the typed choice ended, and
  // nothing more.
  EXPECT_TRUE(second.output.bytes.ends_with(sj(" 番号を選んでください(1 ･･･ 3): ") +
                                            "Stop - Program terminated." + CRLF))
      << visible(second.output.bytes.substr(second.output.bytes.size() - 80));
  // 50 rows on two pages, the last 5.90 m: 52, 87, 128, 8 and 32.
  EXPECT_EQ(countOf(second.printer.bytes, CRLF + FF), 2u);
  EXPECT_NE(
      second.printer.bytes.find(blanks(9) + "5.90" + blanks(10) + "52" + blanks(10) + "87" +
                                blanks(9) + "128" + blanks(11) + "8" + blanks(10) + "32" + CRLF),
      std::string::npos);
}

constexpr LayoutElement kLine[] = {layout::literal(" "), layout::integer(3)};

TEST(RunsInOneProcess, TheUnitsOfTwoRunsDoNotTakeTurnsWithEachOther) {
  // Off a terminal a unit sends its bytes only when another unit of its own run writes;
  // a unit of another run writing in between sends nothing.
  FakeHost a, b;
  a.buffered = b.buffered = true;
  a.start();
  b.start();
  writeLayout<kLine>(a.runtime().console, 1);
  writeLayout<kLine>(b.runtime().console, 2);
  connectPrinter(b.runtime());
  writeLayout<kLine>(b.runtime().printer, 3);
  EXPECT_EQ(a.output.bytes, "");
  EXPECT_EQ(b.output.bytes, "  2");  // its printer took the turn
  EXPECT_EQ(a.run([] {}), 0);
  EXPECT_EQ(b.run([] {}), 0);
  EXPECT_EQ(a.output.bytes, "  1" + CRLF);
  EXPECT_EQ(b.printer.bytes, "  3" + CRLF);
}

}  // namespace
}  // namespace roofspan
