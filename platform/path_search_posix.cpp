/*
 * Builds one candidate per PATH entry, in order, and returns the first that passes the file test.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/path_search.h"

namespace roofspan {
namespace {

bool matches(const std::string& candidate, PathMatch match) {
  struct stat info;
  // stat() follows symbolic links, so a link to a regular file counts.
  if (::stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return match == PathMatch::RegularFile || ::access(candidate.c_str(), X_OK) == 0;
}

}  // namespace

std::string findAlongPath(std::string_view name, std::string_view path, PathMatch match) {
  // Without this the loop would run once and search the current directory.
  if (path.empty()) return {};
  std::size_t start = 0;
  // With <=, a trailing colon still yields an empty entry: for "/bin:" start reaches 5, the size,
  // and "." is tried.
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view dir = path.substr(start, end - start);
    std::string candidate = std::string(dir.empty() ? "." : dir) + "/" + std::string(name);
    if (matches(candidate, match)) return candidate;
    start = end + 1;
  }
  return {};
}

std::string searchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "";
}

}  // namespace roofspan
