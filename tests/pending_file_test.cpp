#include "platform/pending_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fake_host.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

std::vector<std::string> namesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class PendingFileTest : public ::testing::Test {
 protected:
  WriteResult put(std::string_view bytes) { return file.write(bytes.data(), bytes.size()); }
  TempDir dir;
  RecordingOutput errors;
  PendingFile file{dir.file("out.pdf"), errors};
};

TEST_F(PendingFileTest, TheFileHasItsNameOnlyOnceFinished) {
  EXPECT_TRUE(namesIn(dir).empty()) << "nothing before the first byte";
  EXPECT_EQ(put("first ").failure, WriteFailure::None);
  EXPECT_EQ(put("second").written, 6u);
  std::vector<std::string> during = namesIn(dir);
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(during[0].rfind(".out.pdf.", 0), 0u) << during[0];
  EXPECT_FALSE(dir.has("out.pdf"));
  EXPECT_EQ(file.finish(0), 0);
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.pdf"});
  EXPECT_EQ(dir.read("out.pdf"), "first second");
  EXPECT_EQ(errors.bytes, "");
}

TEST_F(PendingFileTest, CancelRemovesTheTemporaryFileAndKeepsAnOlderOne) {
  { std::ofstream(dir.file("out.pdf")) << "older"; }
  put("half a document");
  file.cancel();
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.pdf"});
  EXPECT_EQ(dir.read("out.pdf"), "older");
  EXPECT_EQ(file.finish(0), 0) << "nothing left to finish";
  EXPECT_EQ(dir.read("out.pdf"), "older");
}

TEST_F(PendingFileTest, ADirectoryThatIsNotThereIsToldOnceAndEveryWriteRefused) {
  PendingFile missing(dir.file("no/out.pdf"), errors);
  for (int i = 0; i < 3; ++i) {
    WriteResult result = missing.write("x", 1);
    EXPECT_EQ(result.written, 0u);
    EXPECT_EQ(result.failure, WriteFailure::AccessDenied);
  }
  EXPECT_EQ(errors.bytes, "PRN: cannot create the file " + dir.file("no/out.pdf") +
                              ": No such file or directory\r\n");
  EXPECT_EQ(missing.finish(0), 1);
  EXPECT_EQ(missing.finish(131), 131) << "a fault's status is kept";
}

}  // namespace
}  // namespace roofspan
