#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "fuzz/in_process.h"

namespace roofspan::fuzz {
namespace {

// The fuzzer's standard error, kept for the sanitizers' reports, and the capture file.
struct Descriptors {
  int fuzzerErrors = -1;
  int capture = -1;
};

const Descriptors& descriptors() {
  static const Descriptors kept = [] {
    Descriptors d;
    d.fuzzerErrors = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    d.capture = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (d.fuzzerErrors < 0 || d.capture < 0) std::abort();
    // The sanitizers take the descriptor in a pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(d.fuzzerErrors)));
    return d;
  }();
  return kept;
}

}  // namespace

std::string standardErrorOf(const std::function<void()>& action) {
  const Descriptors& d = descriptors();
  if (::ftruncate(d.capture, 0) != 0 || ::lseek(d.capture, 0, SEEK_SET) != 0 ||
      ::dup2(d.capture, 2) != 2) {
    std::abort();
  }
  action();
  if (::dup2(d.fuzzerErrors, 2) != 2) std::abort();
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(d.capture, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  return text;
}

}  // namespace roofspan::fuzz
