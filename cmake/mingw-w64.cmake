# Cross-builds the Windows programs with Debian's MinGW-w64 (x86_64, posix thread model: the win32 model
# has no std::thread with GCC 12). The runtime is linked statically, so each .exe runs alone. Programs run
# under Wine through the cross-compiling emulator; the top-level CMakeLists points it at a wrapper with
# the build tree's own Wine prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELVARA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${KELVARA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELVARA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER  ${KELVARA_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KELVARA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
