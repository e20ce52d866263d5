/*
 * Starts programs for tests with fork and exec, sets up their descriptors and limits in the child,
 * and gathers exit status and output in the parent. The child's path runs through startInChild or
 * startInBackground and ends in execWithEnvironment, while the parent waits in waitBounded.
 * Captures are temporary files made before the fork, opened by path in the child and read back by
 * the parent, so they must outlive the wait. Feeding a child through a pipe sets SIGPIPE to
 * ignored for the whole test process, and it stays so.
 */
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "tests/child_process.h"

namespace roofspan {
namespace {

// A temporary file that is removed with this object.
struct TempFile {
  std::string path;
  explicit TempFile(const std::string& contents = {}) {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/roofspan-XXXXXX";
    // mkstemp replaces the X's in pattern with the name it created, so path can be taken only
    // after this call.
    int fd = ::mkstemp(pattern.data());
    path = pattern;
    if (fd >= 0) {
      std::size_t done = 0;
      while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(fd);
    }
  }
  // The forked child leaves through execv or _exit, which run no destructors, so its copy of this
  // object does not remove the file under the parent.
  ~TempFile() { ::unlink(path.c_str()); }
  std::string read() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

// In the child, once its handles are in place: the options' environment, then the
// program itself; 127 when it cannot be run, as a shell gives.
[[noreturn]] void execWithEnvironment(const ChildOptions& options) {
  // Removal comes first, so a name in both lists ends up set.
  for (const auto& name : options.unsetEnvironment) ::unsetenv(name.c_str());
  for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
  // The pointers borrow from options, which stays alive until execv replaces the process. execv
  // needs the closing null and does not search PATH, so argv[0] must be a usable path.
  std::vector<char*> argv;
  for (const std::string& arg : options.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Ends the child with 126 when the file cannot be opened. If target was closed, open may return
// that very number; closing it after a dup2 onto itself would lose the handle, hence the
// comparison. The mode counts only with O_CREAT.
void openOnto(const std::string& path, int flags, int target) {
  int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) ::_exit(126);
  if (fd != target) {
    ::dup2(fd, target);
    ::close(fd);
  }
}

void moveOnto(int fd, int target) {
  if (fd == target) return;
  ::dup2(fd, target);
  ::close(fd);
}

// Puts the write end of a new pipe at target, its read end closed.
void ontoPipeWithoutReader(int target) {
  int ends[2];
  if (::pipe(ends) != 0) ::_exit(126);
  ::close(ends[0]);
  moveOnto(ends[1], target);
}

// Where the child's standard input and output come from when they are pipes: -1 for a
// file named by the options.
struct ChildPipes {
  int input = -1;
  int output = -1;
};

// Runs in the forked child and never returns. For each standard handle a pipe wins over closing,
// and closing over a path.
[[noreturn]] void startInChild(const ChildOptions& options, const TempFile& in, const TempFile& out,
                               const TempFile& err, const TempFile& printer,
                               ChildPipes pipes = {}) {
  if (pipes.input >= 0) {
    moveOnto(pipes.input, 0);
  } else if (options.inputClosed) {
    ::close(0);
  } else {
    openOnto(options.inputPath.empty() ? in.path : options.inputPath, O_RDONLY, 0);
  }
  if (pipes.output >= 0) {
    moveOnto(pipes.output, 1);
  } else if (options.outputClosed) {
    ::close(1);
  } else if (options.outputPipeClosed) {
    ontoPipeWithoutReader(1);
  } else {
    // There is no O_CREAT here, so an outputPath must already exist or the child exits with 126.
    // With standard input closed, this open gets number 0, is copied to 1, and openOnto closes 0
    // again, so the input stays closed.
    openOnto(options.outputPath.empty() ? out.path : options.outputPath, O_WRONLY, 1);
  }
  if (options.errorClosed) {
    ::close(2);
  } else {
    openOnto(err.path, O_WRONLY, 2);
  }
  if (options.childSignalIgnored) static_cast<void>(::signal(SIGCHLD, SIG_IGN));
  // As a shell starts it: this process ignores SIGPIPE while it feeds a pipe, and the
  // program must not inherit that, or a write it leaves unguarded would go unseen.
  static_cast<void>(::signal(SIGPIPE, SIG_DFL));
  rlimit noCore{0, 0};  // a program a test ends by SIGQUIT leaves no core file behind
  ::setrlimit(RLIMIT_CORE, &noCore);
  // The filter survives execv, so the program runs under it. If it cannot be installed the child
  // stops here rather than run without the condition the test asked for.
  if (options.namelessFilesRefused && !refuseNamelessFiles()) ::_exit(126);
  if (options.fileSizeLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                 static_cast<rlim_t>(options.fileSizeLimit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (options.printerPipeClosed) {
    ontoPipeWithoutReader(4);
  } else if (options.printer) {
    openOnto(printer.path, options.printerReadOnly ? O_RDONLY : O_WRONLY, 4);
  } else {
    ::close(4);
  }
  for (int fd = 5; fd < 256; ++fd) ::close(fd);
  // This limit comes last because new descriptors must be numbered below it: a limit of 4, set
  // earlier, would make the dup2 onto descriptor 4 fail. Those already open stay open.
  if (options.openFilesLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(options.openFilesLimit),
                 static_cast<rlim_t>(options.openFilesLimit)};
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  execWithEnvironment(options);
}

// Looks every 5 ms without blocking and counts the pauses, not the clock: a timeout of 20 gives
// looks at 0, 5, 10, 15 and 20, then SIGKILL. The peak memory is filled in only when the program
// ended before that. Returns -1 when the child cannot be waited for.
int waitBounded(pid_t child, int timeoutMilliseconds, bool& timedOut,
                long* peakKilobytes = nullptr) {
  int status = 0;
  for (int waited = 0;; waited += 5) {
    rusage usage{};
    pid_t done = ::wait4(child, &status, WNOHANG, &usage);
    if (done == child && peakKilobytes != nullptr) *peakKilobytes = usage.ru_maxrss;
    if (done == child) break;
    if (done < 0 && errno != EINTR) return -1;
    if (waited >= timeoutMilliseconds) {
      timedOut = true;
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    timespec pause{0, 5000000};
    ::nanosleep(&pause, nullptr);
  }
  // As a shell reports it: a program killed by SIGKILL (9) gives 137.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void sleepMilliseconds(int milliseconds) {
  // The nanoseconds must stay below one second, so 1500 becomes 1 s and 500000000 ns. An
  // interrupted nanosleep stores the time left in pause, and the loop sleeps just that.
  timespec pause{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000};
  while (::nanosleep(&pause, &pause) < 0 && errno == EINTR) {
  }
}

// Goes on after short writes and interruptions. SIGPIPE must be ignored by now, or a reader that
// has gone would end the test process instead of giving false.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes the pieces one by one, pausing between them, then ends the input.
void feedPieces(int fd, const std::vector<std::string>& pieces, int gapMilliseconds) {
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0 && gapMilliseconds > 0) sleepMilliseconds(gapMilliseconds);
    if (!writeAll(fd, pieces[i])) break;  // the program stopped reading
  }
  ::close(fd);
}

// A pipe whose ends are not inherited by programs started later; the child's end is
// moved onto its standard handle, which clears that.
bool openPipe(int (&ends)[2]) { return ::pipe2(ends, O_CLOEXEC) == 0; }

// Uses only argv, the environment and outputPath from the options. Standard error is a duplicate
// of standard output, and O_APPEND keeps what the file already held.
[[noreturn]] void startInBackground(const ChildOptions& options) {
  ::close(0);
  openOnto(options.outputPath.empty() ? "/dev/null" : options.outputPath,
           O_WRONLY | O_CREAT | O_APPEND, 1);
  ::dup2(1, 2);
  for (int fd = 3; fd < 256; ++fd) ::close(fd);
  execWithEnvironment(options);
}

#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#elif defined(__s390x__)
constexpr unsigned kAuditArch = AUDIT_ARCH_S390X;
#endif

}  // namespace

bool refuseNamelessFiles() {
  // O_TMPFILE also contains O_DIRECTORY, so the filter tests the bare bit; otherwise the mask
  // would involve a flag that ordinary directory opens use.
  constexpr unsigned kTmpfile = __O_TMPFILE;
  // The flags are the low word of openat's third argument (open's second): its first
  // four bytes on a little-endian machine, its last four on a big-endian one.
  constexpr unsigned kLowWord = std::endian::native == std::endian::little ? 0 : 4;
  constexpr unsigned kArgument2 = offsetof(seccomp_data, args) + 2 * sizeof(__u64) + kLowWord;
  // Jump counts are instructions to skip. A foreign architecture skips 5 and a call other than
  // openat skips 3, both landing on ALLOW; with the flag set, the last jump skips 1 over ALLOW to
  // the error. Adding or removing an instruction means recounting them. The architecture is
  // checked first because call numbers differ between architectures.
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 0, 5),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArgument2),
      BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kTmpfile),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kTmpfile, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  // An unprivileged process may install a filter only after giving up new privileges, so the order
  // matters. Neither step can be undone, which is why startInChild calls this after the fork.
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

ChildResult runChild(const ChildOptions& options) {
  TempFile in(options.input), out, err, printer;
  ChildResult result;
  const bool piped = !options.inputPieces.empty();
  int ends[2] = {-1, -1};
  if (piped) {
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));  // a program that stops reading
    if (!openPipe(ends)) return result;
  }
  pid_t child = ::fork();
  if (child == 0) startInChild(options, in, out, err, printer, {ends[0], -1});
  // While this process held a read end, writing to a program that had gone would block on a full
  // pipe instead of failing.
  if (piped) ::close(ends[0]);
  if (child < 0) {
    if (piped) ::close(ends[1]);
    return result;
  }
  // The feeding has its own thread so that a write blocked on a full pipe cannot delay the
  // timeout.
  std::thread feeder;
  if (piped)
    feeder = std::thread(feedPieces, ends[1], std::cref(options.inputPieces),
                         options.pieceGapMilliseconds);
  result.status =
      waitBounded(child, options.timeoutMilliseconds, result.timedOut, &result.peakKilobytes);
  // Once the program is gone a blocked write fails, so the feeder ends by itself, at the latest
  // after the pause it is in.
  if (feeder.joinable()) feeder.join();
  result.output = out.read();
  result.errorOutput = err.read();
  result.printer = printer.read();
  return result;
}

// The pipes take the place of in and out here, which only fill startInChild's parameters; err and
// printer receive bytes.
struct Conversation::Captures {
  TempFile in, out, err, printer;
};

Conversation::Conversation(const ChildOptions& options) : captures_(std::make_unique<Captures>()) {
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));  // a program that stops reading
  int in[2], out[2];
  if (!openPipe(in)) return;
  if (!openPipe(out)) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  pid_t child = ::fork();
  if (child == 0) {
    startInChild(options, captures_->in, captures_->out, captures_->err, captures_->printer,
                 {in[0], out[1]});
  }
  ::close(in[0]);
  ::close(out[1]);
  // The child's ends are closed above because a write end kept here would stop readSome from ever
  // seeing the output end.
  input_ = in[1];
  output_fd_ = out[0];
  child_ = child;
}

// finish() sets child_ to -1 after waiting, so a process id that may since belong to another
// program is not signalled here.
Conversation::~Conversation() {
  if (child_ > 0) {
    ::kill(static_cast<pid_t>(child_), SIGKILL);
    ::waitpid(static_cast<pid_t>(child_), nullptr, 0);
  }
  if (input_ >= 0) ::close(input_);
  if (output_fd_ >= 0) ::close(output_fd_);
}

bool Conversation::send(std::string_view bytes) { return input_ >= 0 && writeAll(input_, bytes); }

// Reads what the program has written within the timeout: Read, or nothing came in
// time, or its output has ended.
Conversation::Outcome Conversation::readSome(int timeoutMilliseconds) {
  if (output_fd_ < 0) return Outcome::Ended;
  pollfd entry{output_fd_, POLLIN, 0};
  // A hang-up also wakes poll, and the read below then returns 0, which marks the end. An
  // interrupted poll counts as Nothing, and the callers decide whether to try again.
  if (::poll(&entry, 1, timeoutMilliseconds) <= 0) return Outcome::Nothing;
  char chunk[4096];
  ssize_t n = ::read(output_fd_, chunk, sizeof chunk);
  if (n < 0 && errno == EINTR) return Outcome::Nothing;
  if (n <= 0) {
    ::close(output_fd_);
    output_fd_ = -1;
    return Outcome::Ended;
  }
  output_.append(chunk, static_cast<std::size_t>(n));
  return Outcome::Read;
}

bool Conversation::waitForOutput(std::string_view text, int timeoutMilliseconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    // Searching before reading finds text that came in during an earlier wait, and starting from
    // seen_ finds text split over two reads. With output "a>b>", two waits for ">" move seen_ to 2
    // and then 4. A failed wait leaves seen_ alone.
    std::size_t at = output_.find(text, seen_);
    if (at != std::string::npos) {
      seen_ = at + text.size();
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (readSome(static_cast<int>(left.count())) == Outcome::Ended) return false;
  }
}

void Conversation::signal(int number) {
  // The check matters: kill with -1 would signal every process this one may signal.
  if (child_ > 0) ::kill(static_cast<pid_t>(child_), number);
}

std::string Conversation::errorOutput() const { return captures_->err.read(); }

// For a process that no longer exists the files do not open and the defaults come back: not
// sleeping, an empty where, nothing blocked.
ProcessWait processWait(long pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream status(proc + "/status");
  ProcessWait wait;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("State:")) wait.sleeping = line.find("S (sleeping)") != std::string::npos;
    if (line.starts_with("SigBlk:")) wait.blocked = std::stoull(line.substr(7), nullptr, 16);
  }
  std::ifstream(proc + "/wchan") >> wait.where;  // "0" while it runs
  return wait;
}

::testing::AssertionResult waitsOpenToInterruptions(long pid, std::string_view where,
                                                    int timeoutMilliseconds) {
  // Signals 2, 15, 1 and 3 give bits 1, 14, 0 and 2, together 4007 in hexadecimal, the base in
  // which the failure message prints SigBlk.
  constexpr unsigned long long kInterruptions =
      1ULL << (SIGINT - 1) | 1ULL << (SIGTERM - 1) | 1ULL << (SIGHUP - 1) | 1ULL << (SIGQUIT - 1);
  ProcessWait wait;
  int seen = 0;  // looks in a row that found it there: a passing sleep is not the wait
  for (int waited = 0; waited < timeoutMilliseconds; waited += 10) {
    wait = processWait(pid);
    const bool there = wait.sleeping && wait.where.find(where) != std::string::npos;
    seen = there && (wait.blocked & kInterruptions) == 0 ? seen + 1 : 0;
    if (seen == 3) return ::testing::AssertionSuccess();
    sleepMilliseconds(10);
  }
  return ::testing::AssertionFailure()
         << "process " << pid << (wait.sleeping ? " sleeps" : " runs") << " in " << wait.where
         << ", SigBlk " << std::hex << wait.blocked;
}

StalledReader::StalledReader(std::string path) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) return;
  // Without O_NONBLOCK this open would wait for a writer. It also lets drain() stop at an empty
  // FIFO that a writer still holds open.
  reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader_ >= 0) ::fcntl(reader_, F_SETPIPE_SZ, 4096);
}

std::string StalledReader::drain() {
  std::string bytes;
  char page[4096];
  for (ssize_t n; reader_ >= 0 && (n = ::read(reader_, page, sizeof page)) > 0;) {
    bytes.append(page, static_cast<std::size_t>(n));
  }
  return bytes;
}

StalledReader::~StalledReader() {
  if (reader_ >= 0) ::close(reader_);
  ::unlink(path_.c_str());
}

ChildResult Conversation::finish(int timeoutMilliseconds) {
  ChildResult result;
  // Closing the input first lets a program that reads to the end of its input finish by itself.
  if (input_ >= 0) ::close(input_);
  input_ = -1;
  if (child_ <= 0) return result;
  // Reads the rest of the output meanwhile, so that a full pipe does not stop the program.
  std::atomic<bool> ended = false;
  // Until the join, output_ and output_fd_ belong to this thread. Its 50 ms waits bound how long
  // it takes to notice ended.
  std::thread reader([this, &ended] {
    while (!ended && readSome(50) != Outcome::Ended) {
    }
    // Bytes written just before the exit may still be in the pipe. The zero timeout takes them
    // without waiting on a descendant that keeps the pipe open.
    while (readSome(0) == Outcome::Read) {
    }
  });
  result.status = waitBounded(static_cast<pid_t>(child_), timeoutMilliseconds, result.timedOut);
  child_ = -1;
  ended = true;
  reader.join();
  result.output = output_;
  result.errorOutput = captures_->err.read();
  result.printer = captures_->printer.read();
  return result;
}

BackgroundChild::BackgroundChild(const ChildOptions& options) {
  pid_t child = ::fork();
  if (child == 0) startInBackground(options);
  child_ = child;
}

bool BackgroundChild::running() {
  if (child_ <= 0) return false;
  int status = 0;
  // Zero means still running. Any other result ends the tracking, and the exit status is dropped,
  // so a later stop() returns -1.
  if (::waitpid(static_cast<pid_t>(child_), &status, WNOHANG) == 0) return true;
  child_ = -1;  // ended, and waited for
  return false;
}

int BackgroundChild::stop(int timeoutMilliseconds) {
  if (child_ <= 0) return -1;
  auto child = static_cast<pid_t>(child_);
  // Cleared before the wait, so a second stop(), such as the destructor's, does nothing. A program
  // that SIGTERM (15) ends gives 143, one that needed SIGKILL 137.
  child_ = -1;
  ::kill(child, SIGTERM);
  bool killed = false;
  return waitBounded(child, timeoutMilliseconds, killed);
}

}  // namespace roofspan
