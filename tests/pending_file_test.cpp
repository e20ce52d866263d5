/*
 * Checks that a PendingFile gathers written bytes and puts them under the requested name only when
 * finish is called, while cancel leaves the directory as it was. The fixture tests drive one
 * writer call by call. A table of cases then prepares a directory, runs the writer on it and
 * inspects what remains; the table is run once in the test's own process and once in a child where
 * nameless files are refused. The last tests run the whole program with a preloaded library that
 * logs sync and naming calls, and judge the order of those calls from the log.
 */
#include "platform/pending_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/fake_host.h"
#include "tests/printed_reports.h"
#include "tests/session.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

// The order of the names is whatever the directory iterator yields, which is unspecified. Callers
// that expect more than one name must sort the result or compare only its size.
std::vector<std::string> namesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// The order of the members matters: file is built from dir and errors, so both must be declared
// before it, and they are then destroyed after it.
class PendingFileTest : public ::testing::Test {
 protected:
  WriteResult put(std::string_view bytes) { return file.write(bytes.data(), bytes.size()); }
  TempDir dir;
  RecordingOutput errors;
  PendingFile file{dir.file("out.pdf"), errors};
};

TEST_F(PendingFileTest, TheFileHasNoNameUntilFinished) {
  EXPECT_TRUE(namesIn(dir).empty()) << "nothing before the first byte";
  EXPECT_EQ(put("first ").failure, WriteFailure::None);
  // The count is that of this call alone: 6 for "second", not the 12 bytes written so far.
  EXPECT_EQ(put("second").written, 6u);
  EXPECT_TRUE(namesIn(dir).empty()) << "nothing under any name while it is written";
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
  // After a cancel, finish hands back the status it was given and must not touch the older file,
  // which the next line confirms.
  EXPECT_EQ(file.finish(0), 0) << "nothing left to finish";
  EXPECT_EQ(dir.read("out.pdf"), "older");
}

TEST_F(PendingFileTest, ADirectoryThatIsNotThereIsToldOnceAndEveryWriteRefused) {
  // A second writer beside the fixture's own. Both report to errors, but the fixture's file gets
  // no bytes in this test, so the text found there comes from this one.
  PendingFile missing(dir.file("no/out.pdf"), errors);
  // Three attempts show that the refusal is repeated for each write while the message, compared in
  // full below, appears a single time.
  for (int i = 0; i < 3; ++i) {
    WriteResult result = missing.write("x", 1);
    EXPECT_EQ(result.written, 0u);
    EXPECT_EQ(result.failure, WriteFailure::AccessDenied);
  }
  EXPECT_EQ(errors.bytes, "PRN: cannot create the file " + dir.file("no/out.pdf") +
                              ": No such file or directory\r\n");
  // A failed file turns a status of 0 into 1, but a status that is already nonzero, such as 131,
  // passes through unchanged.
  EXPECT_EQ(missing.finish(0), 1);
  EXPECT_EQ(missing.finish(131), 131) << "a fault's status is kept";
}

namespace fs = std::filesystem;

// fs::status follows symbolic links, so for a link this gives the permissions of its target.
fs::perms permissionsOf(const std::string& path) {
  return fs::status(path).permissions() & fs::perms::mask;
}

// One case of the writer on a prepared directory: the name it is given, what it does,
// the failure it keeps, and the directory afterwards.
struct WriterCase {
  const char* what;
  // Runs before the writer exists, so it can set up files, links and modes. The name it returns is
  // also the one expected in the error message.
  std::function<std::string(const TempDir&)> prepare;  // returns the name written
  bool cancelled;                                      // cancel instead of finish
  // Empty means success. The text decides three expectations at once: the status from finish, the
  // result of failure() and the message sent to errors.
  const char* failure;
  // Called once the writer has been destroyed, so it also sees anything the destructor left
  // behind.
  std::function<void(const TempDir&)> check;
};

// An array rather than a pointer, so that sizeof gives its length: 11 with the terminator, hence
// 10 bytes written where 1 is subtracted.
const char kDocument[] = "%PDF whole";

// The temporary stream is closed at the end of the statement, so the five bytes are in the file
// before the writer starts.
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
       // A mode unlike the 0644 that a new file commonly gets under a umask of 022, so the check
       // below can tell a mode carried over from a default one.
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
       // The target is relative and is resolved against the directory of the link, not the current
       // directory of the test.
       fs::create_symlink("real.pdf", dir.file("link.pdf"));
       return dir.file("link.pdf");
     },
     false, "",
     [](const TempDir& dir) {
       std::vector<std::string> names = namesIn(dir);
       std::sort(names.begin(), names.end());
       EXPECT_EQ(names, (std::vector<std::string>{"link.pdf", "real.pdf"}));
       // The link must survive as a link, with the new contents in its target. Renaming a finished
       // file onto link.pdf itself would fail here.
       EXPECT_TRUE(fs::is_symlink(dir.file("link.pdf")));
       EXPECT_EQ(fs::read_symlink(dir.file("link.pdf")), "real.pdf");
       EXPECT_EQ(dir.read("real.pdf"), kDocument);
     }},
    {"a device", [](const TempDir&) { return std::string("/dev/null"); }, false, "",
     [](const TempDir&) {
       EXPECT_TRUE(fs::is_character_file("/dev/null"));
       for (const auto& entry : fs::directory_iterator("/dev")) {
         // rfind with position 0 can match only at the start, so this rejects names that begin
         // with ".null.", such as a temporary file made beside the device.
         EXPECT_NE(entry.path().filename().string().rfind(".null.", 0), 0u) << entry.path();
       }
     }},
    {"a directory that is not there", [](const TempDir& dir) { return dir.file("no/out.pdf"); },
     false, "No such file or directory",
     [](const TempDir& dir) { EXPECT_TRUE(namesIn(dir).empty()); }},
    {"a link to a link in another directory",
     [](const TempDir& dir) {
       fs::create_directory(dir.file("sub"));
       older(dir, "sub/real.pdf");
       fs::create_symlink("real.pdf", dir.file("sub/inner.pdf"));
       // The chain is outer.pdf, then sub/inner.pdf, then sub/real.pdf. The second link says just
       // "real.pdf", so it has to be resolved from sub; resolved from the top directory it would
       // name a file that is not there.
       fs::create_symlink("sub/inner.pdf", dir.file("outer.pdf"));
       return dir.file("outer.pdf");
     },
     false, "",
     [](const TempDir& dir) {
       EXPECT_EQ(fs::read_symlink(dir.file("outer.pdf")), "sub/inner.pdf");
       EXPECT_EQ(fs::read_symlink(dir.file("sub/inner.pdf")), "real.pdf");
       EXPECT_EQ(dir.read("sub/real.pdf"), kDocument);
       // The two entries are sub and outer.pdf; a temporary file left in the top directory would
       // make three.
       EXPECT_EQ(namesIn(dir).size(), 2u);
     }},
    {"a link to nothing",
     [](const TempDir& dir) {
       // The target is never created, so the link dangles. The case expects a refusal instead of a
       // new gone.pdf.
       fs::create_symlink("gone.pdf", dir.file("link.pdf"));
       return dir.file("link.pdf");
     },
     false, "Symbolic link to a file that does not exist",
     [](const TempDir& dir) {
       EXPECT_EQ(namesIn(dir), std::vector<std::string>{"link.pdf"});
       EXPECT_TRUE(fs::is_symlink(dir.file("link.pdf"))) << "the link stays a link";
     }},
    {"a link to a directory",
     [](const TempDir& dir) {
       fs::create_directory(dir.file("sub"));
       fs::create_symlink("sub", dir.file("link.pdf"));
       return dir.file("link.pdf");
     },
     false, "Is a directory",
     [](const TempDir& dir) { EXPECT_TRUE(fs::is_empty(dir.file("sub"))); }},
    {"a name ending in a slash", [](const TempDir& dir) { return dir.file("out.pdf/"); }, false,
     "Is a directory", [](const TempDir& dir) { EXPECT_TRUE(namesIn(dir).empty()); }},
    // Nothing may need a longer name than the file's own.
    {"a name as long as the system allows",
     [](const TempDir& dir) { return dir.file(std::string(255, 'n')); }, false, "",
     [](const TempDir& dir) { EXPECT_EQ(dir.read(std::string(255, 'n')), kDocument); }},
    {"a file of such a name already there",
     [](const TempDir& dir) {
       older(dir, std::string(255, 'n').c_str());
       return dir.file(std::string(255, 'n'));
     },
     false, "",
     [](const TempDir& dir) {
       EXPECT_EQ(namesIn(dir).size(), 1u);
       EXPECT_EQ(dir.read(std::string(255, 'n')), kDocument);
     }},
    {"a file with a second hard link",
     [](const TempDir& dir) {
       older(dir, "out.pdf");
       // Both names share one inode at first. Giving out.pdf a new file moves only that name, so
       // second.pdf keeps the old contents; writing in place would change both.
       fs::create_hard_link(dir.file("out.pdf"), dir.file("second.pdf"));
       return dir.file("out.pdf");
     },
     false, "",
     [](const TempDir& dir) {
       EXPECT_EQ(dir.read("out.pdf"), kDocument);
       EXPECT_EQ(dir.read("second.pdf"), "older") << "the replacement splits the two";
     }},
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

// A plain function rather than a test body, so that the same cases can run in this process and
// inside an exit test's child.
void runWriterCases() {
  for (const WriterCase& c : kWriterCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    RecordingOutput errors;
    std::string name = c.prepare(dir);
    {
      // The inner block ends the writer's life before the messages and the directory are examined.
      // errors is declared outside it because it must outlive the writer.
      PendingFile file(name, errors);
      // The result is not looked at here: a failed write has to show in finish and failure()
      // below.
      file.write(kDocument, sizeof kDocument - 1);
      if (c.cancelled) file.cancel();
      // finish is called after a cancel too; the cancelled case has an empty failure text, so 0 is
      // expected from it.
      EXPECT_EQ(file.finish(0), *c.failure == '\0' ? 0 : 1);
      EXPECT_EQ(file.failure(), c.failure);
    }
    std::string told =
        *c.failure == '\0' ? "" : "PRN: cannot create the file " + name + ": " + c.failure + "\r\n";
    EXPECT_EQ(errors.bytes, told);
    c.check(dir);
  }
}

TEST(PendingFileCases, EachLeavesTheFileSystemAsItShould) { runWriterCases(); }

// The same where the file system has no files without a name: the file is written
// under a short hidden name, which must be gone whatever the end.
TEST(PendingFileCases, EachLeavesTheSameWithoutNamelessFiles) {
  // The statement runs in a child process, so refusing nameless files does not affect the other
  // tests. Expectations that fail there are not counted in the parent, which is why HasFailure is
  // turned into exit status 1; status 3 means the refusal could not be set up.
  EXPECT_EXIT(
      {
        if (!refuseNamelessFiles()) std::_Exit(3);
        runWriterCases();
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(PendingFileCases, TheNameWhileWrittenIsShortAndHiddenWithoutNamelessFiles) {
  TempDir dir;
  std::string name = dir.file(std::string(255, 'n'));
  // The hidden name is expected to have 11 characters, ".rs" and eight more, however long the
  // final name is. finish is called explicitly because _Exit runs no destructors.
  EXPECT_EXIT(
      {
        if (!refuseNamelessFiles()) std::_Exit(3);
        PendingFile file(name);
        file.write(kDocument, sizeof kDocument - 1);
        std::vector<std::string> during = namesIn(dir);
        bool shortName =
            during.size() == 1 && during[0].size() == 11 && during[0].starts_with(".rs");
        std::_Exit(shortName && file.finish(0) == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // The child worked in the same directory, so the parent can check the finished file after the
  // child has ended.
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{std::string(255, 'n')});
  EXPECT_EQ(dir.read(std::string(255, 'n')), kDocument);
}

// A directory the writer may not write in. The superuser may write anywhere, so the
// writer runs in a child that is not the superuser.
TEST(PendingFileCases, AReadOnlyDirectoryIsToldAndLeftEmpty) {
  TempDir dir;
  std::string name = dir.file("out.pdf");
  fs::permissions(dir.path(), fs::perms(0555));
  // Giving up the superuser's identity cannot be undone within a process, so it happens in the
  // child; status 2 means it failed. The message is compared before finish is called, so it must
  // already have been sent by the write.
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
  // Write permission is restored before dir goes out of scope, since entries can be removed only
  // from a writable directory.
  fs::permissions(dir.path(), fs::perms(0755));
  EXPECT_TRUE(namesIn(dir).empty());
}

// One call the preloaded library noted: "sync" or "name", the file it concerned (device
// and inode) and, for a name, the name given.
struct FileCall {
  // The split catalogue's test also looks for "syncfs", for which only the device part of the file
  // counts.
  std::string kind;
  // Device and inode joined by one space, compared as text.
  std::string file;
  std::string path;
};

// Each line holds the kind, the device, the inode and perhaps a path. The path is taken as the
// rest of the line, so blanks in it survive: "name 5 77 /t/a b" gives file "5 77" and path "/t/a
// b". A line without a path leaves it empty.
std::vector<FileCall> fileCalls(const std::string& notes) {
  std::vector<FileCall> calls;
  std::istringstream lines(notes);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    FileCall call;
    std::string device, inode;
    words >> call.kind >> device >> inode;
    call.file = device + " " + inode;
    std::getline(words >> std::ws, call.path);
    calls.push_back(call);
  }
  return calls;
}

// The environment in which the preloaded library notes the program's calls in the
// directory's file "calls".
std::vector<std::pair<std::string, std::string>> fileCallsNoted(const TempDir& dir) {
  // Null when the variable is unset. Options already set are kept in front of the added one, so
  // the child runs under the same sanitizer settings as the test.
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  return {{"LD_PRELOAD", ROOFSPAN_FILE_CALLS_LIBRARY},
          {"ROOFSPAN_FILE_CALLS", dir.file("calls")},
          // The sanitizers' runtime wants to be the first library; here it comes second.
          {"ASAN_OPTIONS", std::string(sanitizerOptions != nullptr ? sanitizerOptions : "") +
                               ":verify_asan_link_order=0"}};
}

// The writer in the program, seen from outside through a library preloaded into it:
// the file's contents are on the disk before the call that gives it its name, so that
// after a crash the name holds the whole new file or whatever it held before. Whichever
// call that is (rename, or link, relative to a directory or not), it names the file
// that was synced: the library tells files by their inode.
TEST(PendingFileOfTheProgram, TheFileIsSyncedBeforeTheCallThatGivesItItsName) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // the file's path follows them
    std::string input;
  } cases[] = {
      {"a table command's -o", {"span", "--ix", "200", "--zx", "40", "--format", "csv", "-o"}, ""},
      {"--print-to", {"--print-to"}, kTwoReports},
  };
  for (const Case& c : cases) {
    for (bool older : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (older ? ", over an older file" : ", a new file"));
      TempDir dir;
      const std::string name = "table.out";
      if (older) std::ofstream(dir.file(name)) << "older";
      ChildOptions options;
      options.argv = {ROOFSPAN_BINARY};
      options.argv.insert(options.argv.end(), c.arguments.begin(), c.arguments.end());
      options.argv.push_back(dir.file(name));
      options.input = c.input;
      options.printer = false;
      options.environment = fileCallsNoted(dir);
      ChildResult run = runProgram(options);
      ASSERT_EQ(run.status, 0) << run.errorOutput;
      const std::vector<FileCall> calls = fileCalls(dir.read("calls"));
      // Searching from the end finds the last call that gave this name. Only the last path
      // component is compared, so a path relative to some directory matches as well.
      auto namedLast = std::find_if(calls.rbegin(), calls.rend(), [&](const FileCall& call) {
        return call.kind == "name" && fs::path(call.path).filename() == name;
      });
      // Has to stop the test here, because the search below reads through namedLast.
      ASSERT_NE(namedLast, calls.rend()) << "no rename or link gave the file its name:\n"
                                         << dir.read("calls");
      // The reverse iterator goes on from the naming call towards the start of the log, so only
      // earlier syncs are found. With "sync" at 0 and "name" at 1 it succeeds; with the two
      // swapped it reaches rend.
      auto synced = std::find_if(namedLast, calls.rend(), [&](const FileCall& call) {
        return call.kind == "sync" && call.file == namedLast->file;
      });
      EXPECT_NE(synced, calls.rend()) << "the file was not synced before it got its name:\n"
                                      << dir.read("calls");
      EXPECT_NE(dir.read(name), "older");
    }
  }
}

// The files of a split catalogue, on the same terms: every file's data is on the disk
// (one syncfs of their file system, or a sync of each) before the first of them is
// given its name, and the directory, with the names, after the last.
TEST(PendingFileOfTheProgram, TheSplitFilesAreSyncedBeforeTheFirstIsNamedAndTheDirectoryAfter) {
  for (bool older : {false, true}) {
    SCOPED_TRACE(older ? "over an older file" : "new files");
    TempDir dir;
    fs::create_directory(dir.file("out"));
    if (older) std::ofstream(dir.file("out/V-200-span.csv")) << "older";
    ChildOptions options;
    options.argv = {ROOFSPAN_BINARY, "catalog", "-", "--format", "csv", "--split", dir.file("out")};
    // The first row asks for both tables and so yields two files; the second yields one, its
    // name's slash written as an underscore in a_b-span.csv.
    options.input = "name,t,ix,zx,table\nV-200,1.2,200,40,both\na/b,1.0,1608,300,span\n";
    options.printer = false;
    options.environment = fileCallsNoted(dir);
    ChildResult run = runChild(options);
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    const std::vector<FileCall> calls = fileCalls(dir.read("calls"));
    // The directory's own device and inode, put in the form used by FileCall::file, let its sync
    // be recognised in the log.
    struct stat directory {};
    ASSERT_EQ(::stat(dir.file("out").c_str(), &directory), 0);
    const std::string device = std::to_string(directory.st_dev);
    const std::string directoryFile = device + " " + std::to_string(directory.st_ino);
    // Where each file got its name, the last call that gave it.
    std::vector<std::size_t> named;
    for (const char* name : {"V-200-span.csv", "V-200-load.csv", "a_b-span.csv"}) {
      // calls.size() stands for not found. The loop does not stop at a match, so a later naming of
      // the same file replaces an earlier one.
      std::size_t at = calls.size();
      for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == "name" && fs::path(calls[i].path).filename() == name) at = i;
      }
      ASSERT_LT(at, calls.size()) << name << " never got its name:\n" << dir.read("calls");
      named.push_back(at);
    }
    // These bound the two searches. With names given at 3, 4 and 5, the data must be synced among
    // calls 0 to 2 and the directory from call 6 on.
    const std::size_t first = *std::min_element(named.begin(), named.end());
    const std::size_t last = *std::max_element(named.begin(), named.end());
    for (std::size_t n : named) {
      const std::string file = calls[n].file;
      const bool synced = std::any_of(
          calls.begin(), calls.begin() + static_cast<long>(first), [&](const FileCall& call) {
            // The blank after the device number makes the prefix match the whole number: device 20
            // does not match a call on device 2049.
            return (call.kind == "syncfs" && call.file.starts_with(device + " ")) ||
                   (call.kind == "sync" && call.file == file);
          });
      EXPECT_TRUE(synced) << calls[n].path << " was not on the disk before the first name:\n"
                          << dir.read("calls");
    }
    // If the last naming is also the last call, the range is empty and any_of gives false, so the
    // missing sync is reported.
    const bool directorySynced = std::any_of(
        calls.begin() + static_cast<long>(last) + 1, calls.end(),
        [&](const FileCall& call) { return call.kind == "sync" && call.file == directoryFile; });
    EXPECT_TRUE(directorySynced) << "the directory was not synced after the names:\n"
                                 << dir.read("calls");
    EXPECT_NE(dir.read("out/V-200-span.csv"), "older");
  }
}

}  // namespace
}  // namespace roofspan
