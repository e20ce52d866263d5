#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <string>

#include "platform/loadable_module.h"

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

}  // namespace

ModuleSymbol loadModuleSymbol(const std::string& fileName, const char* symbol) {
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
  void* module = dlopen(chosen.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return {nullptr, loaderError()};
  void* address = dlsym(module, symbol);
  if (address == nullptr) return {nullptr, loaderError()};
  return {address, {}};
}

}  // namespace roofspan
