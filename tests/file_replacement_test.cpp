// Replacing a file that is there already, as root and as another user: what the file
// keeps, what is refused, and which symbolic links are followed to it.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pending_file.h"
#include "tests/expected_bytes.h"
#include "tests/requirements.h"
#include "tests/root_setup.h"
#include "tests/session.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

const char kDocument[] = "the new document";
const char kNotFollowed[] =
    "Symbolic link of another user in a sticky directory that all may write to; not followed";

struct stat statusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

void makeFile(const std::string& path, uid_t owner, gid_t group, mode_t mode) {
  std::ofstream(path) << "older";
  ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);  // after chown, which drops set-ID bits
}

// Becomes nobody in a child, for good.
bool becomeNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// A link to a file elsewhere, in a directory of the given mode and owner, made by the
// link's owner; the writer is root or nobody. The kernel's protected_symlinks rule
// decides whether it is followed, whatever the machine's setting.
struct LinkCase {
  const char* what;
  mode_t directoryMode;
  uid_t directoryOwner;
  uid_t linkOwner;
  bool writerIsNobody;
  bool followed;
};
const LinkCase kLinkCases[] = {
    {"another user's link in a sticky directory all may write to", 01777, 0, kNobody, false, false},
    {"the writer's own link there", 01777, 0, 0, false, true},
    {"the link of the directory's owner there", 01777, kNobody, kNobody, false, true},
    {"another user's link in a directory that is not sticky", 0777, 0, kNobody, false, true},
    {"another user's link in a sticky directory only its group may write to", 01775, 0, kNobody,
     false, true},
    {"the writer's own link, the writer not root", 01777, 0, kNobody, true, true},
    {"the directory owner's link, the writer not root", 01777, 0, 0, true, true},
    {"a link of neither, the writer not root", 01777, kNobody, 0, true, false},
};

TEST(FileReplacement, ALinkIsFollowedOnlyWhereTheKernelsRuleWouldFollowIt) {
  REQUIRE_OR_SKIP(runningAsRoot(), "needs root");
  for (const LinkCase& c : kLinkCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string links = dir.file("links"), targets = dir.file("targets");
    ASSERT_TRUE(std::filesystem::create_directory(links));
    ASSERT_TRUE(std::filesystem::create_directory(targets));
    ASSERT_EQ(::chown(links.c_str(), c.directoryOwner, 0), 0);
    ASSERT_EQ(::chmod(links.c_str(), c.directoryMode), 0);
    ASSERT_EQ(::chmod(targets.c_str(), 0777), 0);
    std::string target = targets + "/target", link = links + "/report";
    makeFile(target, c.writerIsNobody ? kNobody : 0, 0, 0666);
    std::filesystem::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);
    EXPECT_EXIT(
        {
          if (c.writerIsNobody && !becomeNobody()) std::_Exit(3);
          PendingFile file(link);
          file.write(kDocument, sizeof kDocument - 1);
          int status = file.finish(0);
          bool told = c.followed ? file.failure().empty() : file.failure() == kNotFollowed;
          std::_Exit(status == (c.followed ? 0 : 1) && told ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(dir.read("targets/target"), c.followed ? kDocument : "older");
  }
}

// `roofspan span -o FILE` over a file of the given owner, group and mode, in a
// directory all may write to, run by root or by nobody.
struct ReplacedCase {
  const char* what;
  uid_t owner;
  gid_t group;
  mode_t mode;
  bool writerIsNobody;
  // What becomes of it: its owner, group and mode after, or refused.
  bool refused;
  uid_t ownerAfter;
  gid_t groupAfter;
  mode_t modeAfter;
};
const ReplacedCase kReplacedCases[] = {
    {"another user's set-user-ID file, replaced by root", kNobody, kNobody, 04755, false, false,
     kNobody, kNobody, 0755},
    {"a set-group-ID file of another group, replaced by root", 0, kNobody, 02640, false, false, 0,
     kNobody, 0640},
    {"a read-only file, replaced by root as > writes it", 0, 0, 0444, false, false, 0, 0, 0444},
    {"the writer's own read-only file, which > refuses", kNobody, kNobody, 0444, true, true, 0, 0,
     0},
    {"the writer's own file", kNobody, kNobody, 0640, true, false, kNobody, kNobody, 0640},
    {"root's file all may write, replaced by nobody: nobody's now", 0, 0, 0666, true, false,
     kNobody, kNobody, 0666},
};

// The writers that replace a file: a table command's -o, and the split catalogue's file
// for the section V-200's span table.
struct Writer {
  const char* what;
  std::vector<std::string> arguments;  // the shared directory's path follows
  const char* input;
  const char* refusedAs;  // the message's start, before the path
};
const Writer kWriters[] = {
    {"span -o",
     {"span", "--ix", "200", "--zx", "40", "--format", "csv", "-o"},
     "",
     "roofspan span: "},
    {"catalog --split",
     {"catalog", "-", "--format", "csv", "--split"},
     "name,t,ix,zx,table\nV-200,1.2,200,40,span\n",
     "roofspan catalog: cannot create the file "},
};

TEST(FileReplacement, TheReplacedFileKeepsWhatTheWriterMaySetAndNoSetIdBits) {
  REQUIRE_OR_SKIP(runningAsRoot(), "needs root");
  for (const Writer& writer : kWriters) {
    for (const ReplacedCase& c : kReplacedCases) {
      SCOPED_TRACE(std::string(writer.what) + ": " + c.what);
      TempDir dir;
      std::string shared = dir.file("shared");
      ASSERT_TRUE(std::filesystem::create_directory(shared));
      ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
      const bool split = writer.arguments[0] == "catalog";
      std::string file = shared + (split ? "/V-200-span.csv" : "/table.csv");
      makeFile(file, c.owner, c.group, c.mode);
      std::vector<std::string> argv = {ROOFSPAN_BINARY};
      argv.insert(argv.end(), writer.arguments.begin(), writer.arguments.end());
      argv.push_back(split ? shared : file);
      ChildOptions options;
      options.argv = c.writerIsNobody ? asNobody(argv) : argv;
      options.input = writer.input;
      options.inputClosed = options.input.empty();
      options.printer = false;
      ChildResult run = runChild(options);
      struct stat after = statusOf(file);
      const std::string name = std::filesystem::path(file).filename();
      if (c.refused) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errorOutput, writer.refusedAs + file + ": Permission denied\n");
        EXPECT_EQ(dir.read("shared/" + name), "older");
        EXPECT_EQ(after.st_mode & 07777, c.mode);
      } else {
        EXPECT_EQ(run.status, 0) << run.errorOutput;
        EXPECT_TRUE(dir.read("shared/" + name).starts_with("スパン (m),"));
        EXPECT_EQ(after.st_uid, c.ownerAfter);
        EXPECT_EQ(after.st_gid, c.groupAfter);
        EXPECT_EQ(after.st_mode & 07777, c.modeAfter);
      }
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
    }
  }
}

// A link as a directory on the way to the output, not as its last component: another
// user's link in a sticky directory that all may write to would send the file into a
// directory that user may not write. Each writer of a file looks its path up component
// by component, the rule applied to each: -o, --print-to, check -o and --split.
TEST(FileReplacement, ALinkOnThePathIsFollowedOnlyWhereTheKernelsRuleWouldFollowIt) {
  REQUIRE_OR_SKIP(runningAsRoot(), "needs root");
  struct Place {
    const char* what;
    mode_t directoryMode;  // of the directory that holds the link, root's
    uid_t linkOwner;
    const char* below;  // the path from the link on, to the directory written into
    bool followed;
  } places[] = {
      {"another user's link in a sticky directory all may write to", 01777, kNobody, "", false},
      {"... with more directories after it", 01777, kNobody, "/deeper", false},
      {"root's own link there", 01777, 0, "", true},
      {"another user's link in a directory that is not sticky", 0777, kNobody, "", true},
  };
  struct Writer {
    const char* what;
    std::vector<std::string> arguments;  // the output's path follows each
    const char* output;                  // the name written in the directory; "" for --split
    const char* input;
  } writers[] = {
      {"span -o", {"span", "--ix", "200", "--zx", "40", "--format", "csv", "-o"}, "out.csv", ""},
      {"check -o",
       {"check", "--ix", "200", "--zx", "40", "--span", "3", "--load", "10", "-o"},
       "check.txt",
       ""},
      {"--print-to", {"--print-to"}, "pages.pdf", "1\n1\nPLATE\n1.2\n200\n40\n3\n3\n"},
      {"catalog --split",
       {"catalog", "-", "--format", "csv", "--split"},
       "",
       "name,t,ix,zx,table\nV-200,1.2,200,40,span\n"},
  };
  for (const Place& place : places) {
    for (const Writer& writer : writers) {
      SCOPED_TRACE(std::string(place.what) + ", " + writer.what);
      TempDir dir;
      const std::string shared = dir.file("shared"), owned = dir.file("owned");
      ASSERT_TRUE(std::filesystem::create_directory(shared));
      ASSERT_EQ(::chmod(shared.c_str(), place.directoryMode), 0);
      // The directory the link leads to: root's alone.
      ASSERT_TRUE(std::filesystem::create_directories(owned + "/deeper"));
      ASSERT_EQ(::chmod(owned.c_str(), 0700), 0);
      std::filesystem::create_symlink(owned, shared + "/sub");
      ASSERT_EQ(::lchown((shared + "/sub").c_str(), place.linkOwner, 0), 0);
      const std::string directory = shared + "/sub" + place.below;
      std::vector<std::string> argv = {ROOFSPAN_BINARY};
      argv.insert(argv.end(), writer.arguments.begin(), writer.arguments.end());
      const bool split = *writer.output == '\0';
      argv.push_back(split ? directory : directory + "/" + writer.output);
      ChildOptions options;
      options.argv = argv;
      options.input = writer.input;
      options.inputClosed = options.input.empty();
      options.printer = false;
      options.environment = {{"LC_ALL", "C.UTF-8"}};
      ChildResult run = runChild(options);
      const std::string written =
          owned + place.below + "/" + (split ? "V-200-span.csv" : writer.output);
      if (place.followed) {
        EXPECT_NE(run.status, 1) << run.errorOutput;
        EXPECT_TRUE(std::filesystem::exists(written));
      } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errorOutput.find(kNotFollowed), std::string::npos) << run.errorOutput;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(owned + place.below), {}),
                  place.below[0] == '\0' ? 1 : 0)
            << "only the directory that was there";
      }
    }
  }
}

// A link to one of the kernel's own, as /dev/stdout is: /proc/self/fd/1 names a pipe
// by a text that is no path, and is written directly; with the handle closed it leads
// nowhere, and the link stays.
TEST(FileReplacement, ALinkThroughTheProcessesDescriptorsLeadsToWhatTheyAre) {
  TempDir dir;
  std::filesystem::create_symlink("/proc/self/fd/1", dir.file("stdout"));
  ChildOptions piped;
  piped.argv = {"/bin/sh", "-c",
                "'" + std::string(ROOFSPAN_BINARY) + "' span --ix 200 --zx 40 -o '" +
                    dir.file("stdout") + "' | cat > '" + dir.file("piped") + "'"};
  piped.inputClosed = true;
  piped.printer = false;
  piped.environment = {{"LC_ALL", "C"}};
  EXPECT_EQ(runChild(piped).status, 0);
  ChildOptions plain;
  plain.argv = {ROOFSPAN_BINARY, "span", "--ix", "200", "--zx", "40"};
  plain.inputClosed = true;
  plain.printer = false;
  plain.environment = {{"LC_ALL", "C"}};
  EXPECT_EQ(dir.read("piped"), runChild(plain).output);
  ChildOptions closed = plain;
  closed.argv.insert(closed.argv.end(), {"-o", dir.file("stdout")});
  closed.outputClosed = true;
  ChildResult run = runChild(closed);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errorOutput, "roofspan span: " + dir.file("stdout") +
                                 ": Symbolic link to a file that does not exist\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("stdout")));
}

// Only root and the owners may rename over another user's file in a sticky directory:
// the printed file is refused before anything is asked, not when the session ends.
TEST(FileReplacement, AnotherUsersFileInAStickyDirectoryIsRefusedBeforeAnythingIsPrinted) {
  REQUIRE_OR_SKIP(runningAsRoot(), "needs root");
  TempDir dir;
  std::string shared = dir.file("shared");
  ASSERT_TRUE(std::filesystem::create_directory(shared));
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  std::string pdf = shared + "/reports.pdf";
  makeFile(pdf, 0, 0, 0666);
  ChildOptions options;
  options.argv = asNobody({ROOFSPAN_BINARY, "--print-to", pdf});
  options.input = "1\n1\nPLATE\n1.2\n200\n40\n3\n3\n";
  options.printer = false;
  ChildResult run = runChild(options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errorOutput,
            "PRN: cannot create the file " + pdf + ": Operation not permitted" + CRLF);
  EXPECT_EQ(run.output, "") << "not even the menu";
  EXPECT_EQ(dir.read("shared/reports.pdf"), "older");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
}

}  // namespace
}  // namespace roofspan
