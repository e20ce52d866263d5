/*
 * Rearranges the process's own descriptors and files so that a command can run inside the fuzzer.
 * Descriptors 1 and 2 are pointed at two capture files for the length of one action, then put back
 * from saved copies before the captures are read. The saved copies and the captures are made once
 * and used again by later calls, as is the work directory, which goes at exit. Descriptor 4 is
 * replaced separately and stays as set until the next call. A failed descriptor call that would
 * leave this state wrong aborts the process.
 */
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "fuzz/in_process.h"

namespace roofspan::fuzz {
namespace {

// The fuzzer's standard output and error, kept for its own reports and the sanitizers',
// and a capture file for each.
struct Descriptors {
  int fuzzerOutput = -1;
  int fuzzerErrors = -1;
  int output = -1;
  int errors = -1;
};

// The first call must come while 1 and 2 are still the fuzzer's own, so outputsOf makes it before
// redirecting.
const Descriptors& descriptors() {
  static const Descriptors kept = [] {
    Descriptors d;
    d.fuzzerOutput = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    d.fuzzerErrors = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    // O_TMPFILE gives a file without a name, so nothing is left behind in the directory when the
    // process ends.
    d.output = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    d.errors = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (d.fuzzerOutput < 0 || d.fuzzerErrors < 0 || d.output < 0 || d.errors < 0) std::abort();
    // The sanitizers take the descriptor in a pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(d.fuzzerErrors)));
    return d;
  }();
  return kept;
}

// dup2 shares the file offset, so rewinding the capture also rewinds fd. Without it, a run after
// one that wrote 100 bytes would start at offset 100, behind 100 zero bytes.
void redirect(int capture, int fd) {
  if (::ftruncate(capture, 0) != 0 || ::lseek(capture, 0, SEEK_SET) != 0 ||
      ::dup2(capture, fd) != fd) {
    std::abort();
  }
}

std::string contentsOf(int capture) {
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(capture, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  return text;
}

}  // namespace

// Bytes the action leaves in a stdio buffer are not captured; they must reach the descriptors
// before it returns.
Outputs outputsOf(const std::function<void()>& action) {
  const Descriptors& d = descriptors();
  redirect(d.output, 1);
  redirect(d.errors, 2);
  action();
  if (::dup2(d.fuzzerOutput, 1) != 1 || ::dup2(d.fuzzerErrors, 2) != 2) std::abort();
  return {contentsOf(d.output), contentsOf(d.errors)};
}

const std::filesystem::path& workDirectory(const std::string& name) {
  // Only the first call's name counts; later calls get the same directory whatever they pass.
  static const std::filesystem::path directory = [&] {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(memory, error)
                                           ? memory
                                           : std::filesystem::temp_directory_path();
    std::filesystem::path path = base / ("roofspan-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path, error);
    std::filesystem::create_directories(path);
    return path;
  }();
  // Registered after the path is constructed, so at exit the handler runs before the path is
  // destroyed.
  static const int removed = std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(directory, error);
  });
  static_cast<void>(removed);
  return directory;
}

void openPrinterDescriptor(PrinterDescriptor kind, const std::filesystem::path& directory) {
  constexpr int kPrinter = 4;
  // Descriptor 4 is held while the new one is made, so that the new one is another.
  const int placeholder = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  // With 0 to 3 open and 4 closed, open returns 4 itself; then there is nothing to duplicate, and
  // closing the placeholder would free 4 again.
  if (placeholder < 0 || (placeholder != kPrinter && ::dup2(placeholder, kPrinter) != kPrinter)) {
    std::abort();
  }
  if (placeholder != kPrinter) ::close(placeholder);
  const std::string file = (directory / "printer").string();
  ::unlink(file.c_str());  // a FIFO of the last input's would hold up an open for writing
  int fd = -1;
  int ends[2] = {-1, -1};
  switch (kind) {
    case PrinterDescriptor::Closed:
      ::close(kPrinter);
      return;
    case PrinterDescriptor::FileForWriting:
      fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      break;
    case PrinterDescriptor::FileForReading:
      // The unlink above means this creates an empty file; writing to the descriptor fails because
      // it is open for reading only.
      fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
      break;
    case PrinterDescriptor::PipeWritingEnd:
    case PrinterDescriptor::PipeReadingEnd:
      if (::pipe2(ends, O_CLOEXEC) != 0) std::abort();
      // The other end is closed at once, so a write to the writing end finds no reader (SIGPIPE or
      // EPIPE).
      fd = ends[kind == PrinterDescriptor::PipeWritingEnd ? 1 : 0];
      ::close(ends[kind == PrinterDescriptor::PipeWritingEnd ? 0 : 1]);
      break;
    case PrinterDescriptor::FifoForWriting:
      if (::mkfifo(file.c_str(), 0600) != 0) std::abort();
      fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);  // a reader of its own: no wait
      break;
    case PrinterDescriptor::NullDevice:
      fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
      break;
  }
  // dup2 drops the placeholder and clears close-on-exec on 4. As fd is never 4 here, closing it
  // leaves 4 open.
  if (fd < 0 || ::dup2(fd, kPrinter) != kPrinter) std::abort();
  ::close(fd);
}

}  // namespace roofspan::fuzz
