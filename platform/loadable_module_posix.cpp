#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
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

// The loader's own words for its last failure.
std::string loaderError() {
  const char* reason = dlerror();
  return reason != nullptr ? reason : "the module cannot be loaded";
}

// Whether the file is the module as it was built: its size, then its every byte.
bool isAsBuilt(const std::string& path, const ModuleIdentity& identity) {
  int fd = aboveStandardHandles(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  bool same = fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
              static_cast<std::uint64_t>(status.st_size) == identity.size;
  Sha256 digest;
  std::vector<char> buffer(std::size_t{64} * 1024);
  while (same) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = n == 0 && digest.hex() == identity.sha256;
      break;
    }
    digest.update(buffer.data(), static_cast<std::size_t>(n));
  }
  closeOwn(fd);
  return same;
}

}  // namespace

ModuleSymbol loadModuleSymbol(const std::string& fileName, const char* symbol,
                              const ModuleIdentity& identity) {
  std::string directory = executableDirectory();
  if (directory.empty()) return {nullptr, "/proc/self/exe: the program's directory is unknown"};
  const std::array<std::string, 2> candidates = {
      directory + fileName, directory + ROOFSPAN_MODULE_DIR_FROM_BIN + "/" + fileName};
  // The first that exists; when none does, the loader names the first as missing.
  std::string chosen = candidates[0];
  for (const std::string& candidate : candidates) {
    if (access(candidate.c_str(), F_OK) == 0) {
      chosen = candidate;
      break;
    }
  }
  // A file that is missing or cannot be read is left to the loader, whose reason names it.
  if (access(chosen.c_str(), R_OK) == 0 && !isAsBuilt(chosen, identity)) {
    return {nullptr, chosen + " is damaged or from another build"};
  }
  void* module = dlopen(chosen.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return {nullptr, loaderError()};
  void* address = dlsym(module, symbol);
  if (address == nullptr) return {nullptr, loaderError()};
  return {address, {}};
}

}  // namespace roofspan
