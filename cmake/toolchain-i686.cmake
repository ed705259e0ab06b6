# SPDX-License-Identifier: MIT
# 32-bit x86 Linux with Debian's i686 cross compiler; the programs run under
# qemu's user-mode emulation.  The program itself is static, and the
# project switches the arithmetic to SSE2 for this processor.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_triplet i686-linux-gnu)
set(cross_qemu qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
