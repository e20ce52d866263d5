/*
 * Gives tests a scratch directory that lives as long as its object, and helpers to inspect
 * directory entries, a process's open descriptors or a condition still to come true.
 */
#include "tests/temp_dir.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace roofspan::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device random;
  for (;;) {
    fs::path candidate = fs::temp_directory_path() / ("roofspan-test-" + std::to_string(random()));
    // False means the directory already exists, so another number is tried; other failures throw.
    if (fs::create_directory(candidate)) {
      path_ = candidate.string();
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string TempDir::script(std::string_view name, std::string_view body) const {
  std::string path = file(name);
  // The temporary stream closes at the end of this statement, so the script is no longer open for
  // writing when a caller runs it.
  std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
  return path;
}

std::string TempDir::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::has(std::string_view name) const { return fs::exists(file(name)); }

std::set<std::string> directoryEntries(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::size_t openFilesIn(long pid, const std::string& directory) {
  std::size_t count = 0;
  std::error_code error;
  for (const fs::directory_entry& fd :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    // A deleted file still counts, as Linux keeps its old path in the link, with " (deleted)"
    // appended. The slash keeps /tmp/a from matching /tmp/ab/x.
    if (fs::read_symlink(fd.path(), error).string().starts_with(directory + "/")) ++count;
  }
  return count;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  // done() runs before each deadline check, so even a zero timeout tests it once.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace roofspan::testing
