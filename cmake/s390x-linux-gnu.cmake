# Cross build for IBM Z Linux (s390x, big-endian) with Debian's s390x-linux-gnu
# toolchain; the programs it makes run here under qemu-s390x. Debian's s390x libraries
# are not installed beside the host's (scripts/install-deps says why): `install-deps
# s390x` unpacks them into a root of their own, ROOFSPAN_S390X_ROOT, which the
# compiler links against and the emulator takes as the target's / for what it holds
# (its C library with the character-set converters, cairo, Pango), the host's files
# for everything else (fonts, locales, the programs the tests start).
#
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

if(DEFINED ENV{ROOFSPAN_S390X_ROOT})
  set(ROOFSPAN_S390X_ROOT $ENV{ROOFSPAN_S390X_ROOT})
else()
  set(ROOFSPAN_S390X_ROOT /opt/roofspan-s390x-root)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L ${ROOFSPAN_S390X_ROOT})

# The compiler's own C and C++ libraries are those of the cross toolchain; the others
# are found in the root, and its libraries' own dependencies there at link time.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu ${ROOFSPAN_S390X_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT
      "-Wl,-rpath-link,${ROOFSPAN_S390X_ROOT}/lib/s390x-linux-gnu:${ROOFSPAN_S390X_ROOT}/usr/lib/s390x-linux-gnu")
endforeach()

# pkg-config reads the root's .pc files and puts the root before the paths they name.
set(ENV{PKG_CONFIG_LIBDIR}
    ${ROOFSPAN_S390X_ROOT}/usr/lib/s390x-linux-gnu/pkgconfig:${ROOFSPAN_S390X_ROOT}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${ROOFSPAN_S390X_ROOT})
