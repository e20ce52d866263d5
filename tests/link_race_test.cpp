// A race another user runs against root's writes: in a sticky directory that all may
// write to, they swap a plain file of theirs and a link to a file of root's, as fast as
// they can, at the name root writes to again and again. Whatever the kernel's
// protected_symlinks setting, root's file is never touched.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/child_process.h"
#include "tests/requirements.h"
#include "tests/root_setup.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

// The other user's side: plain file, link, nothing, over and over, each swap one
// rename, until the seconds are up.
constexpr const char* kSwapper = R"(
my ($dir, $victim, $seconds) = @ARGV;
chdir $dir or die "$dir: $!";
my $end = time + $seconds;
for (my $i = 0; time < $end; ++$i) {
  open(my $plain, '>', 'plain.new') or die "plain.new: $!";
  print $plain "plain\n";
  close $plain;
  rename 'plain.new', 'report.txt';
  symlink $victim, 'link.new';
  rename 'link.new', 'report.txt';
  unlink 'report.txt' if $i % 3 == 0;
}
)";

constexpr int kSecondsPerSetting = 5;
// Runs enough to meet the swaps in every state, and the bound on the time they may take.
constexpr int kLeastRuns = 40;
constexpr int kMostSecondsPerSetting = 30;

struct FileState {
  std::string content;
  struct stat status {};
};

FileState stateOf(const std::string& path) {
  FileState state;
  std::ifstream in(path, std::ios::binary);
  state.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  ::lstat(path.c_str(), &state.status);
  return state;
}

TEST(LinkRace, AnotherUsersSwapsNeverTurnRootsWriteOntoRootsOwnFile) {
  REQUIRE_OR_SKIP(runningAsRoot(), "needs root");
  KernelSetting protectedSymlinks("/proc/sys/fs/protected_symlinks");
  ASSERT_TRUE(protectedSymlinks.readable());
  TempDir dir;
  namespace fs = std::filesystem;
  fs::permissions(dir.path(), fs::perms(0711));  // the other user reaches shared/, no more
  std::string shared = dir.file("shared"), victim = dir.file("private/victim");
  ASSERT_TRUE(fs::create_directory(shared));
  fs::permissions(shared, fs::perms(01777));
  ASSERT_TRUE(fs::create_directory(dir.file("private")));
  fs::permissions(dir.file("private"), fs::perms(0700));
  for (const char* setting : {"0", "1"}) {
    SCOPED_TRACE(std::string("fs.protected_symlinks = ") + setting);
    fs::remove(victim);
    std::ofstream(victim) << "victim\n";
    fs::permissions(victim, fs::perms(0600));
    const FileState before = stateOf(victim);
    ASSERT_TRUE(protectedSymlinks.set(setting));
    ChildOptions swapping;
    swapping.argv = asNobody({"/usr/bin/perl", "-e", kSwapper, shared, victim,
                              std::to_string(kMostSecondsPerSetting + 1)});
    BackgroundChild swapper(swapping);
    ChildOptions writing;
    const std::string reportPath = shared + "/report.txt";
    writing.argv = {ROOFSPAN_BINARY, "span", "--ix", "200", "--zx", "40", "-o", reportPath};
    writing.inputClosed = true;
    writing.printer = false;
    int runs = 0, written = 0;
    // The time it takes, and at least so many runs: an emulated program starts slowly.
    const auto start = std::chrono::steady_clock::now();
    auto going = [&] {
      const auto now = std::chrono::steady_clock::now();
      if (now - start > std::chrono::seconds(kMostSecondsPerSetting)) return false;
      return now - start < std::chrono::seconds(kSecondsPerSetting) || runs < kLeastRuns;
    };
    while (going()) {
      ChildResult run = runChild(writing);
      ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << ": " << run.errorOutput;
      ++runs;
      written += run.status == 0 ? 1 : 0;
      // A file of root's at the name would shut the other user out of the sticky
      // directory for good: the name goes back to the race after every run.
      struct stat report {};
      if (::lstat(reportPath.c_str(), &report) == 0 && report.st_uid == 0) {
        ::unlink(reportPath.c_str());
      }
    }
    EXPECT_TRUE(swapper.running()) << "the swaps went on all the time";
    swapper.stop();
    FileState after = stateOf(victim);
    EXPECT_EQ(after.content, before.content);
    EXPECT_EQ(after.status.st_ino, before.status.st_ino) << "the same file, not a replacement";
    EXPECT_EQ(after.status.st_mode, before.status.st_mode);
    EXPECT_EQ(after.status.st_uid, 0u);
    EXPECT_EQ(after.status.st_gid, 0u);
    EXPECT_EQ(fs::directory_iterator(dir.file("private"))->path().filename(), "victim");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("private")), {}), 1);
    EXPECT_GE(runs, kLeastRuns) << written << " of " << runs << " runs wrote the file";
  }
}

}  // namespace
}  // namespace roofspan
