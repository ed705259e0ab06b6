# SPDX-License-Identifier: MIT
# 64-bit ARM Linux with Debian's aarch64 cross compiler; the programs run
# under qemu's user-mode emulation.  The program itself is static.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_triplet aarch64-linux-gnu)
set(cross_qemu qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
