#pragma once

#include <string>
#include <string_view>

namespace roofspan {

// What a file found along PATH must be to be taken.
enum class PathMatch {
  RegularFile,  // any regular file: starting it may still fail
  Executable,   // a regular file this process may execute
};

// The first file called name in the directories of path (a PATH value, entries
// separated by ":", an empty entry meaning the current directory); empty if none,
// and when path itself is empty (PATH not set).
std::string findAlongPath(std::string_view name, std::string_view path, PathMatch match);

// The value of the environment variable PATH, empty when it is not set.
std::string searchPath();

}  // namespace roofspan
