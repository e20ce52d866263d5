#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loadable_module.h"
#include "platform/own_files_posix.h"
#include "platform/sha256.h"

// The installed modules' directory relative to the installed executable's.
#ifndef ROOFSPAN_MODULE_DIR_FROM_BIN
#define ROOFSPAN_MODULE_DIR_FROM_BIN "../lib/roofspan"
#endif

namespace roofspan {
namespace {

// The directory of the running executable, with its final slash; empty when the
// kernel does not say.
std::string executableDirectory() {
  std::array<char, 4096> path{};
  ssize_t size = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (size <= 0) return {};
  std::string text(path.data(), static_cast<std::size_t>(size));
  std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

// A descriptor closed with this object.
struct OwnFile {
  int fd;
  explicit OwnFile(int opened) : fd(opened) {}
  ~OwnFile() { closeOwn(fd); }
  OwnFile(const OwnFile&) = delete;
  OwnFile& operator=(const OwnFile&) = delete;
};

// What a file that is no regular file is, as the message names it.
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a regular file";
}

// The loader's own words for its last failure, naming the module file rather than the
// copy it was given.
std::string loaderError(std::string_view copy, const std::string& path) {
  const char* reason = dlerror();
  std::string text = reason != nullptr ? reason : "the module cannot be loaded";
  for (std::size_t at; (at = text.find(copy)) != std::string::npos;) {
    text.replace(at, copy.size(), path);
  }
  return text;
}

// The module's bytes as they were read, in a file of memory that no one can change: the
// bytes checked are the very bytes loaded. Mapped straight from its file, a module cut
// short or rewritten while the program runs (a reinstall, `cp` over it) would end the
// program by SIGBUS at the first page missing from it. Under a file-size limit (ulimit
// -f) smaller than the module, which a file in memory is held to as well, the file opened
// and checked is loaded itself, by its descriptor: still the very file checked.
class VerifiedCopy {
 public:
  // Reads path once, copying and checking each piece; error() says why it is not the
  // module as built.
  VerifiedCopy(const std::string& path, const ModuleIdentity& identity);
  VerifiedCopy(const VerifiedCopy&) = delete;
  VerifiedCopy& operator=(const VerifiedCopy&) = delete;
  const std::string& error() const { return error_; }
  // The name the loader opens the copy by.
  std::string name() const { return "/proc/self/fd/" + std::to_string(loaded().fd); }
  // Keeps the descriptor the module was loaded by open for the rest of the run: the
  // loader knows the module by that name, and whatever reads the program's modules by
  // their names (a sanitizer's or a debugger's symbolizer, a profiler) would otherwise
  // read the file that takes the descriptor's number next, one of the program's own.
  void keepForTheRun() { loaded().fd = -1; }

 private:
  const OwnFile& loaded() const { return copy_.fd >= 0 ? copy_ : source_; }
  OwnFile& loaded() { return copy_.fd >= 0 ? copy_ : source_; }
  bool openFiles(const std::string& path, const ModuleIdentity& identity);
  bool copyChecked(const std::string& path, const ModuleIdentity& identity);
  bool keep(const std::string& path, const char* bytes, std::size_t size);

  OwnFile source_{-1};
  OwnFile copy_{-1};
  std::string error_;
};

VerifiedCopy::VerifiedCopy(const std::string& path, const ModuleIdentity& identity) {
  if (!openFiles(path, identity) || !copyChecked(path, identity) || copy_.fd < 0) return;
  // Sealed, the copy cannot be written, cut or grown by anyone, this process included.
  if (::fcntl(copy_.fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) !=
      0) {
    error_ = "cannot seal the copy of " + path + " in memory: " + std::strerror(errno);
  }
}

// Opens the module file and makes its copy. A FIFO or a device in its place is opened
// without waiting for a writer, and refused as what it is.
bool VerifiedCopy::openFiles(const std::string& path, const ModuleIdentity& identity) {
  source_.fd =
      aboveStandardHandles(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (source_.fd < 0) {
    error_ = path + ": cannot open shared object file: " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  if (::fstat(source_.fd, &status) != 0) {
    error_ = path + ": cannot open shared object file: " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    error_ = path + " is " + kindOf(status.st_mode) + ", not a file";
    return false;
  }
  if (static_cast<std::uint64_t>(status.st_size) != identity.size) {
    error_ = path + " is damaged or from another build";
    return false;
  }
  copy_.fd =
      aboveStandardHandles(::memfd_create("roofspan-module", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (copy_.fd < 0) {
    error_ = "cannot copy " + path + " into memory: " + std::strerror(errno);
    return false;
  }
  return true;
}

// Copies the file to its end, hashing each piece as it is written: the module as built
// has the recorded size and SHA-256.
bool VerifiedCopy::copyChecked(const std::string& path, const ModuleIdentity& identity) {
  Sha256 digest;
  std::uint64_t copied = 0;
  std::vector<char> buffer(std::size_t{64} * 1024);
  for (;;) {
    ssize_t n = ::read(source_.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = path + ": cannot read shared object file: " + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    copied += static_cast<std::uint64_t>(n);
    if (copied > identity.size) break;  // grown meanwhile: not the file measured
    digest.update(buffer.data(), static_cast<std::size_t>(n));
    if (!keep(path, buffer.data(), static_cast<std::size_t>(n))) return false;
  }
  if (copied != identity.size || digest.hex() != identity.sha256) {
    error_ = path + " is damaged or from another build";
    return false;
  }
  return true;
}

// Adds the bytes to the copy, if there is one still.
bool VerifiedCopy::keep(const std::string& path, const char* bytes, std::size_t size) {
  for (std::size_t done = 0; copy_.fd >= 0 && done < size;) {
    const ssize_t written = ::write(copy_.fd, bytes + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EFBIG) {
      closeOwn(copy_.fd);  // the file-size limit: the checked file is loaded instead
    } else if (written <= 0) {
      error_ =
          "cannot copy " + path + " into memory: " + std::strerror(written < 0 ? errno : ENOSPC);
      return false;
    } else {
      done += static_cast<std::size_t>(written);
    }
  }
  return true;
}

}  // namespace

namespace {

// The file of the program's own build called fileName: beside the executable (the
// build tree), else in the directory the program is installed to take its modules
// from; the first when neither exists. Empty when the executable's directory is unknown.
std::string ownBuildFile(const std::string& fileName) {
  std::string directory = executableDirectory();
  if (directory.empty()) return {};
  const std::array<std::string, 2> candidates = {
      directory + fileName, directory + ROOFSPAN_MODULE_DIR_FROM_BIN + "/" + fileName};
  for (const std::string& candidate : candidates) {
    if (::access(candidate.c_str(), F_OK) == 0) return candidate;
  }
  return candidates[0];
}

constexpr std::string_view kNoDirectory = "/proc/self/exe: the program's directory is unknown";

}  // namespace

std::string runCompanion(const std::string& fileName, std::vector<std::string> arguments) {
  const std::string path = ownBuildFile(fileName);
  if (path.empty()) return std::string(kNoDirectory);
  arguments.insert(arguments.begin(), path);
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  return path + ": " + std::strerror(errno);
}

ModuleSymbol loadModuleSymbol(const std::string& fileName, const char* symbol,
                              const ModuleIdentity& identity) {
  const std::string chosen = ownBuildFile(fileName);
  if (chosen.empty()) return {nullptr, std::string(kNoDirectory)};
  VerifiedCopy copy(chosen, identity);
  if (!copy.error().empty()) return {nullptr, copy.error()};
  // The loader maps the copy and keeps it mapped.
  const std::string name = copy.name();
  void* module = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return {nullptr, loaderError(name, chosen)};
  void* address = dlsym(module, symbol);
  if (address == nullptr) return {nullptr, loaderError(name, chosen)};
  copy.keepForTheRun();
  return {address, {}};
}

}  // namespace roofspan
