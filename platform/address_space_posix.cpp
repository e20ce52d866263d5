/*
 * Reads this process's memory limits from Linux and sets glibc's heap to a single arena.
 */
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "platform/address_space.h"

namespace roofspan {

std::optional<std::uint64_t> addressSpaceLeft() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  // The first field of statm is everything mapped, in pages.
  std::uint64_t pages = 0;
  // If this cannot be read, pages stays 0 and the whole limit counts as left.
  std::ifstream("/proc/self/statm") >> pages;
  const std::uint64_t mapped = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  // The subtraction is unsigned and would wrap below zero: a limit of 5,000,000 with 4,096,000
  // mapped leaves 904,000, one of 4,000,000 leaves 0.
  return limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
}

std::uint64_t threadStackSize() {
  pthread_attr_t attributes;
  std::size_t size = 0;
  if (::pthread_getattr_default_np(&attributes) == 0) {
    ::pthread_attr_getstacksize(&attributes, &size);
    ::pthread_attr_destroy(&attributes);
  }
  return size;
}

void useOneAllocationArena() { ::mallopt(M_ARENA_MAX, 1); }

}  // namespace roofspan
