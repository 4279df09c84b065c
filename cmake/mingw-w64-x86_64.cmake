# Cross-building the Windows edition on Debian with mingw-w64 (g++-mingw-w64-x86-64, the posix thread
# model that std::thread needs). On Windows itself, MSYS2's MinGW toolchain needs no toolchain file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VARNHOLT_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VARNHOLT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARNHOLT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VARNHOLT_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VARNHOLT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
