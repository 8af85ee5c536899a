# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers:
#   cmake -S installer -B build-mingw -DCMAKE_TOOLCHAIN_FILE=installer/cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The "posix" variants: their C++ library has std::thread and std::mutex, which the window
# layer uses; the "win32" ones lack them.
set(_mingw x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_mingw}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_mingw}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_mingw}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# One .exe with nothing beside it: the compiler's own run-time libraries are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
