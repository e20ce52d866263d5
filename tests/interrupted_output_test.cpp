// Interruptions of the built program while a reader takes its bytes as they come: a
// pipe or FIFO on descriptor 4 gets whole tables only, a FIFO printed to that stalls is
// told with what it took, and a screen written to a file keeps every byte made before
// the signal. The signals come at moments the tests do not choose.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include "tests/expected_bytes.h"
#include "tests/session.h"
#include "tests/span_expected.h"
#include "tests/temp_dir.h"

namespace roofspan {
namespace {

using namespace testing;

const std::string kNewPage = CRLF + FF + BS + " " + CR;
const std::string kToTheEnd = "3\n3\n";

// A first report, then recalculations, each report printed (choice 1, two pages each)
// or shown on the screen with its pause answered (choice 2).
std::string reports(int count, int choice) {
  const std::string pause = choice == 2 ? "\n" : "";
  std::string answers = "1\n" + std::to_string(choice) + "\nABC\n1.2\n200\n40\n" + pause;
  for (int i = 1; i < count; ++i) answers += "1\n1.2\n200\n40\n" + pause;
  return answers;
}

// The printer's bytes of the first whole reports: those up to the report after them
// (two pages each), and the line end the last one owes; none for none.
std::string firstReports(const std::string& all, int count) {
  if (count == 0) return "";
  std::size_t at = 0;
  for (int page = 0; page <= 2 * count && at != std::string::npos; ++page) {
    at = all.find(kNewPage, page == 0 ? 0 : at + 1);
  }
  return at == std::string::npos ? all : all.substr(0, at) + CRLF;
}

// The reports the line after an interruption says were printed whole; -1 for a line
// that is none of its forms.
int reportsSaidPrinted(const std::string& line) {
  static const std::regex said(
      "PRN: (nothing printed|([0-9]+) finished tables? printed)(; the table being printed "
      "was dropped)?\r\n");
  std::smatch match;
  if (!std::regex_match(line, match, said)) return -1;
  return match[2].matched ? std::stoi(match[2]) : 0;
}

// A FIFO read slowly, a page at a time, through a pipe buffer of one page, by a thread
// of the test: a report, larger than the buffer, is taken in several pieces, so that a
// signal most likely comes while one is being handed over.
class SlowReader {
 public:
  explicit SlowReader(const std::string& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) return;
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return;
    ::fcntl(fd_, F_SETPIPE_SZ, 4096);
    thread_ = std::thread([this] { readAll(); });
  }
  ~SlowReader() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  SlowReader(const SlowReader&) = delete;
  SlowReader& operator=(const SlowReader&) = delete;
  bool ready() const { return fd_ >= 0; }
  // Everything read, once the writer has gone: waits, bounded, for the rest.
  std::string taken() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return bytes_;
  }

 private:
  // Reads until the writer has gone and nothing is left, or for ever unless stopped.
  void readAll() {
    char page[4096];
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limit) {
      pollfd readable{fd_, POLLIN, 0};
      ::poll(&readable, 1, 50);
      const ssize_t n = ::read(fd_, page, sizeof page);
      if (n > 0) {
        bytes_.append(page, static_cast<std::size_t>(n));
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      } else if (stop_ && (n == 0 || (readable.revents & POLLHUP) != 0)) {
        return;
      }
    }
  }

  int fd_ = -1;
  std::atomic<bool> stop_ = false;
  std::string bytes_;
  std::thread thread_;
};

// The program on answers from a file, with the screen and descriptor 4 where the shell
// words say, and its error output captured.
ChildOptions fromFile(const std::string& answers, const std::string& redirections) {
  ChildOptions options;
  options.argv = {"/bin/sh", "-c", "exec \"$0\" < '" + answers + "' " + redirections,
                  ROOFSPAN_BINARY};
  options.printer = false;
  options.unsetEnvironment = {"COMSPEC"};
  return options;
}

// The run's length with the slow reader, and random moments within it.
class RandomMoments {
 public:
  RandomMoments(std::chrono::microseconds whole, unsigned seed)
      : random_(seed), moment_(whole.count() / 10, whole.count() * 6 / 10) {}
  std::chrono::microseconds next() { return std::chrono::microseconds(moment_(random_)); }

 private:
  std::mt19937 random_;
  std::uniform_int_distribution<long> moment_;
};

std::chrono::microseconds since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

// A signal while the printer's bytes are being handed to a reader of descriptor 4: the
// report in hand is handed over to its last byte, the run then ends by the signal, and
// the reader has whole reports only, as many as the line on the error output says,
// with the line end the last one owes.
TEST(InterruptedOutput, AReaderOfDescriptorFourGetsWholeTablesOnly) {
  TempDir dir;
  const std::string answers = reports(500, 1);
  std::ofstream(dir.file("answers")) << answers << kToTheEnd;
  const std::string all = runProgram(answers + kToTheEnd).printer;
  ASSERT_EQ(countOf(all, kNewPage), 1000u) << "two pages a report";
  const ChildOptions options =
      fromFile(dir.file("answers"), "> /dev/null 4> '" + dir.file("fifo") + "'");
  std::chrono::microseconds whole{};
  {
    SlowReader reader(dir.file("fifo"));
    ASSERT_TRUE(reader.ready());
    const auto start = std::chrono::steady_clock::now();
    ChildResult run = runChild(options);
    whole = since(start);
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    ASSERT_EQ(reader.taken(), all) << "the reader takes every byte";
    std::filesystem::remove(dir.file("fifo"));
  }
  RandomMoments moments(whole, 31);
  int interrupted = 0;
  for (int attempt = 0; attempt < 8; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    SlowReader reader(dir.file("fifo"));
    ASSERT_TRUE(reader.ready());
    Conversation program(options);
    std::this_thread::sleep_for(moments.next());
    program.signal(SIGINT);
    ChildResult end = program.finish(10000);
    const std::string taken = reader.taken();
    std::filesystem::remove(dir.file("fifo"));
    if (end.status == 0) continue;  // too late: the run had ended
    ++interrupted;
    ASSERT_EQ(end.status, 128 + SIGINT) << end.errorOutput;
    const int printed = reportsSaidPrinted(end.errorOutput);
    ASSERT_GE(printed, 0) << visible(end.errorOutput);
    EXPECT_EQ(taken.size(), firstReports(all, printed).size()) << printed << " reports";
    EXPECT_TRUE(taken == firstReports(all, printed))
        << printed << " reports; the reader's bytes end with "
        << visible(taken.substr(taken.size() - std::min<std::size_t>(taken.size(), 80)));
  }
  EXPECT_GT(interrupted, 0) << "no attempt came before the end";
}

// The report being handed over is finished whatever the first signal: a reader that has
// stopped reading keeps the run waiting, and only a second signal ends it, at once.
TEST(InterruptedOutput, ASecondSignalEndsTheWaitForAStalledReaderOfDescriptorFour) {
  TempDir dir;
  StalledReader reader(dir.file("fifo"));
  ASSERT_TRUE(reader.ready());
  std::ofstream(dir.file("answers")) << reports(1, 1) << kToTheEnd;
  Conversation program(fromFile(dir.file("answers"), "> /dev/null 4> '" + dir.file("fifo") + "'"));
  ASSERT_TRUE(waitsOpenToInterruptions(program.pid(), "pipe_write"));
  program.signal(SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(waitsOpenToInterruptions(program.pid(), "pipe_write", 1000))
      << "the first signal does not cut the report short";
  const auto second = std::chrono::steady_clock::now();
  program.signal(SIGINT);
  ChildResult end = program.finish(5000);
  EXPECT_LT(since(second), std::chrono::seconds(2));
  EXPECT_EQ(end.status, 128 + SIGINT);
  EXPECT_EQ(end.errorOutput, "") << "the program ended at once";
}

// The pages printed to a FIFO go out as the document grows; a reader that stalls has
// taken some of them when the signal comes, and the line says how much, rather than
// that nothing was printed.
TEST(InterruptedOutput, APrintedFileWhoseReaderStalledIsToldWithWhatItTook) {
  TempDir dir;
  StalledReader reader(dir.file("fifo"));
  ASSERT_TRUE(reader.ready());
  std::ofstream(dir.file("answers")) << reports(200, 1) << kToTheEnd;
  ChildOptions options = fromFile(dir.file("answers"), "> /dev/null");
  options.argv[2] = "exec \"$0\" --print-to \"$1\" < '" + dir.file("answers") + "' > /dev/null";
  options.argv.push_back(dir.file("fifo"));
  Conversation program(options);
  ASSERT_TRUE(waitsOpenToInterruptions(program.pid(), "pipe_write"));
  program.signal(SIGINT);
  ChildResult end = program.finish(5000);
  EXPECT_EQ(end.status, 128 + SIGINT);
  const std::string taken = reader.drain();
  ASSERT_FALSE(taken.empty());
  EXPECT_TRUE(taken.starts_with("%PDF-"));
  const std::regex said(
      "PRN: nothing printed whole; ([0-9]+) bytes of the document handed over "
      "before it was cut short(; the table being printed was dropped)?\r\n");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(end.errorOutput, match, said)) << visible(end.errorOutput);
  EXPECT_EQ(std::stoul(match[1]), taken.size());
}

// The prompts the dialogue of screen reports reads after, with the pause's text.
const std::string kPauseText =
    "Pause - Please enter a blank line (to continue) or a DOS command." + CRLF;
const std::string kReadPoints[] = {sj(span_text::kClosingPrompt), sj(span_text::kThicknessPrompt),
                                   sj(shared_text::kIxPrompt), sj(shared_text::kZxPrompt),
                                   kPauseText};

// Answers in a file: the screen's bytes wait in the console's block, to go out whole,
// as nobody waits for a prompt. A signal at any moment is seen at the next read, and
// the screen then has every byte made up to that read's prompt. The signal comes from
// the first pause's command, which leaves a shell to send it a moment later, while the
// reports after it are made.
TEST(InterruptedOutput, TheScreenMadeBeforeTheSignalIsWrittenWhenAnswersComeFromAFile) {
  TempDir dir;
  const std::string first = reports(1, 2);
  const std::string rest = reports(4000, 2).substr(first.size()) + kToTheEnd;
  const std::string all = runProgram(first + rest).output;
  ASSERT_GT(all.size(), std::size_t{8} << 20) << "many blocks of screen";
  ChildOptions options = fromFile(dir.file("answers"), "> '" + dir.file("screen") + "'");
  options.environment = {{"PATH", "/usr/bin:/bin"}};  // no command.com: sh runs the command
  int interrupted = 0;
  for (int attempt = 0; attempt < 8; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    const std::string delay = "0.00" + std::to_string(1 + attempt);
    std::ofstream(dir.file("answers"))
        << first.substr(0, first.size() - 1) << "(sleep " << delay << "; kill -TERM $PPID) &\n"
        << rest;
    ChildResult end = runChild(options);
    const std::string screen = dir.read("screen");
    if (end.status == 0) continue;  // too late: the run had ended
    ++interrupted;
    ASSERT_EQ(end.status, 128 + SIGTERM) << end.errorOutput;
    EXPECT_EQ(end.errorOutput, "");
    EXPECT_TRUE(all.starts_with(screen)) << "the screen's first " << screen.size() << " bytes";
    // A signal after the last read, as the run ends, finds the screen whole.
    bool atRead = screen == all;
    for (const std::string& prompt : kReadPoints) atRead = atRead || screen.ends_with(prompt);
    EXPECT_TRUE(atRead) << screen.size() << " bytes, ending with "
                        << visible(screen.substr(screen.size() -
                                                 std::min<std::size_t>(screen.size(), 60)));
  }
  EXPECT_GT(interrupted, 0) << "no attempt came before the end";
}

}  // namespace
}  // namespace roofspan
