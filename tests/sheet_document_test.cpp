// What a PDF of table sheets says of itself and on each page: its document
// information, and the section, project, date and page numbers at every page's foot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/catalog_fixture.h"
#include "tests/pdf_check.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

TEST(SheetDocument, PropertiesNameTheTableSectionEngineerAndProject) {
  TempDir dir;
  const std::string sheet = dir.file("s.pdf");
  const std::string catalogue = dir.file("c.pdf");
  ASSERT_EQ(roofspan({"load", "--name", "V-200", "--ix", "200", "--zx", "40", "--engineer",
                      "山田 太郎", "--project", "第3工場 屋根改修", "--format", "pdf", "-o", sheet})
                .status,
            0);
  std::map<std::string, std::string> info = pdfInfo(sheet);
  EXPECT_EQ(info["Title"], "折板の荷重・スパン表（荷重基準）　V-200");
  EXPECT_EQ(info["Author"], "山田 太郎");
  EXPECT_EQ(info["Subject"], "第3工場 屋根改修");
  EXPECT_EQ(info["Keywords"], "折板, 荷重・スパン表, 許容荷重, 許容スパン, V-200");
  EXPECT_EQ(info["Creator"], "roofspan");

  // A catalogue's are the catalogue's, and they survive its outline, written after.
  roofspan({"catalog", fixturePath(), "--engineer", "山田", "-o", catalogue});
  info = pdfInfo(catalogue);
  EXPECT_EQ(info["Title"], "折板の荷重・スパン表　カタログ");
  EXPECT_EQ(info["Author"], "山田");
  EXPECT_EQ(info.count("Subject"), 0u);  // no --project
  EXPECT_EQ(info["Keywords"], "折板, 荷重・スパン表, 許容荷重, 許容スパン, カタログ");
}

}  // namespace
}  // namespace roofspan
