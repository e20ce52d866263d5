#include "platform/pending_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

namespace fs = std::filesystem;

fs::perms permissionsOf(const std::string& path) {
  return fs::status(path).permissions() & fs::perms::mask;
}

// One case of the writer on a prepared directory: the name it is given, what it does,
// the failure it keeps, and the directory afterwards.
struct WriterCase {
  const char* what;
  std::function<std::string(const TempDir&)> prepare;  // returns the name written
  bool cancelled;                                      // cancel instead of finish
  const char* failure;
  std::function<void(const TempDir&)> check;
};

const char kDocument[] = "%PDF whole";

void older(const TempDir& dir, const char* name) { std::ofstream(dir.file(name)) << "older"; }

const WriterCase kWriterCases[] = {
    {"a new file", [](const TempDir& dir) { return dir.file("out.pdf"); }, false, "",
     [](const TempDir& dir) {
       EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.pdf"});
       EXPECT_EQ(dir.read("out.pdf"), kDocument);
     }},
    {"an existing file of mode 0640",
     [](const TempDir& dir) {
       older(dir, "out.pdf");
       fs::permissions(dir.file("out.pdf"), fs::perms(0640));
       return dir.file("out.pdf");
     },
     false, "",
     [](const TempDir& dir) {
       EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.pdf"});
       EXPECT_EQ(dir.read("out.pdf"), kDocument);
       EXPECT_EQ(permissionsOf(dir.file("out.pdf")), fs::perms(0640));
     }},
    {"a symbolic link",
     [](const TempDir& dir) {
       older(dir, "real.pdf");
       fs::create_symlink("real.pdf", dir.file("link.pdf"));
       return dir.file("link.pdf");
     },
     false, "",
     [](const TempDir& dir) {
       std::vector<std::string> names = namesIn(dir);
       std::sort(names.begin(), names.end());
       EXPECT_EQ(names, (std::vector<std::string>{"link.pdf", "real.pdf"}));
       EXPECT_TRUE(fs::is_symlink(dir.file("link.pdf")));
       EXPECT_EQ(fs::read_symlink(dir.file("link.pdf")), "real.pdf");
       EXPECT_EQ(dir.read("real.pdf"), kDocument);
     }},
    {"a device", [](const TempDir&) { return std::string("/dev/null"); }, false, "",
     [](const TempDir&) {
       EXPECT_TRUE(fs::is_character_file("/dev/null"));
       for (const auto& entry : fs::directory_iterator("/dev")) {
         EXPECT_NE(entry.path().filename().string().rfind(".null.", 0), 0u) << entry.path();
       }
     }},
    {"a directory that is not there", [](const TempDir& dir) { return dir.file("no/out.pdf"); },
     false, "No such file or directory",
     [](const TempDir& dir) { EXPECT_TRUE(namesIn(dir).empty()); }},
    {"a cancelled file over an older one",
     [](const TempDir& dir) {
       older(dir, "out.pdf");
       return dir.file("out.pdf");
     },
     true, "",
     [](const TempDir& dir) {
       EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.pdf"});
       EXPECT_EQ(dir.read("out.pdf"), "older");
     }},
};

TEST(PendingFileCases, EachLeavesTheFileSystemAsItShould) {
  for (const WriterCase& c : kWriterCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    RecordingOutput errors;
    std::string name = c.prepare(dir);
    {
      PendingFile file(name, errors);
      file.write(kDocument, sizeof kDocument - 1);
      if (c.cancelled) file.cancel();
      EXPECT_EQ(file.finish(0), *c.failure == '\0' ? 0 : 1);
      EXPECT_EQ(file.failure(), c.failure);
    }
    std::string told =
        *c.failure == '\0' ? "" : "PRN: cannot create the file " + name + ": " + c.failure + "\r\n";
    EXPECT_EQ(errors.bytes, told);
    c.check(dir);
  }
}

// A directory the writer may not write in. The superuser may write anywhere, so the
// writer runs in a child that is not the superuser.
TEST(PendingFileCases, AReadOnlyDirectoryIsToldAndLeftEmpty) {
  TempDir dir;
  std::string name = dir.file("out.pdf");
  fs::permissions(dir.path(), fs::perms(0555));
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(2);
        RecordingOutput errors;
        PendingFile file(name, errors);
        file.write(kDocument, sizeof kDocument - 1);
        bool told =
            errors.bytes == "PRN: cannot create the file " + name + ": Permission denied\r\n";
        std::_Exit(file.finish(0) == 1 && file.failure() == "Permission denied" && told ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  fs::permissions(dir.path(), fs::perms(0755));
  EXPECT_TRUE(namesIn(dir).empty());
}

}  // namespace
}  // namespace roofspan
