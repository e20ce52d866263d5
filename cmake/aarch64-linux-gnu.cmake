# Cross build for 64-bit ARM Linux with Debian's aarch64-linux-gnu toolchain; the
# programs it makes run here under qemu-aarch64 with Debian's arm64 libraries
# (libc6:arm64, libstdc++6:arm64 at their multiarch places, where the emulator finds
# them by itself). Not with -L and the cross toolchain's own copy of the C library:
# that copy, another build than libc6:arm64, loads the arm64 character-set converters
# all the same, and a process that has used them hangs in the child after fork.
#
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(ROOFSPAN_AARCH64_ROOT /usr/aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# Libraries and headers of the target only; packages also from the host's tree, for
# those that are headers alone, and from CMAKE_PREFIX_PATH (a GoogleTest built for the
# target). Programs run are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH ${ROOFSPAN_AARCH64_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config reads the target's .pc files (Debian's multiarch arm64 packages).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
