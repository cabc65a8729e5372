# Cross build for 64-bit ARM Linux with Debian's cross toolchain (g++-aarch64-linux-gnu), against
# the arm64 libraries of a multiarch install (libgtest-dev:arm64, ...). Tests and the runner run
# under user-mode QEMU; `./setup --arm64` installs all of it.
#
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(PELVARO_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${PELVARO_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${PELVARO_CROSS_TRIPLE}-g++)
# Packages are found in the multiarch folders (/usr/lib/aarch64-linux-gnu/cmake/...), never in
# the build machine's own.
set(CMAKE_LIBRARY_ARCHITECTURE ${PELVARO_CROSS_TRIPLE})

# The cross C library lives apart from the multiarch one; the emulator's loader is found there.
set(PELVARO_CROSS_SYSROOT /usr/${PELVARO_CROSS_TRIPLE})
find_program(PELVARO_QEMU_AARCH64 qemu-aarch64)
if(PELVARO_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PELVARO_QEMU_AARCH64} -L ${PELVARO_CROSS_SYSROOT})
endif()
