# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers, in their posix-threads
# flavour (Qt needs std::thread and friends).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BIGTEXT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BIGTEXT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BIGTEXT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BIGTEXT_MINGW_TRIPLET}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BIGTEXT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The GCC runtime and the C++ library are linked in statically, into the program, Qt's libraries
# and Qt's plugin modules alike, so that none of them needs libgcc_s or libstdc++ beside it. The
# threads library (libwinpthread) stays one shared DLL: the C++ library of every module keeps its
# once-flags, mutexes and thread keys there, and a copy in each module would split that state.
# No time stamp goes into the PE headers, so that two builds of the same sources give the same bytes.
set(BIGTEXT_MINGW_LINKER_FLAGS "-static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${BIGTEXT_MINGW_LINKER_FLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${BIGTEXT_MINGW_LINKER_FLAGS}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${BIGTEXT_MINGW_LINKER_FLAGS}")
