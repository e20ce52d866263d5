#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace roofspan::fuzz {

// A directory of this fuzzing process's own for the files a command writes, made at the
// first call, in memory where the machine has /dev/shm: the program syncs each file it
// puts in place, and a disk's syncs would take most of every run.
inline const std::filesystem::path& workDirectory(const std::string& name) {
  static const std::filesystem::path directory = [&] {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(memory, error)
                                           ? memory
                                           : std::filesystem::temp_directory_path();
    std::filesystem::path path = base / ("roofspan-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return directory;
}

}  // namespace roofspan::fuzz
