#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace roofspan::testing {

// A directory of its own for one test, removed with this object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The path of a file in the directory.
  std::string file(std::string_view name) const;
  // Writes a shell script that may be run, and returns its path.
  std::string script(std::string_view name, std::string_view body) const;
  // The bytes of a file in the directory; empty when there is none.
  std::string read(std::string_view name) const;
  // Whether a file of that name exists in the directory.
  bool has(std::string_view name) const;
  // The directory's path.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The names of the entries of a directory.
std::set<std::string> directoryEntries(const std::string& directory);

// How many files the process has open in the directory, named there or not.
std::size_t openFilesIn(long pid, const std::string& directory);

// Waits until done() is true, checking every few milliseconds; false after the timeout.
bool waitUntil(const std::function<bool()>& done, int timeoutMilliseconds = 10000);

}  // namespace roofspan::testing
