#pragma once

#include <cstdint>
#include <optional>

namespace roofspan {

// The address space this process may still map under its limit (ulimit -v), in bytes:
// the limit less what is mapped now. None when there is no limit.
std::optional<std::uint64_t> addressSpaceLeft();

// The address space a new thread's stack takes by default (from ulimit -s).
std::uint64_t threadStackSize();

// Makes threads allocate from the program's one heap, rather than each reserve an
// arena of its own of 64 MB of address space, as they would: the drawing's libraries
// start threads, and under ulimit -v those arenas would take the room.
void useOneAllocationArena();

}  // namespace roofspan
