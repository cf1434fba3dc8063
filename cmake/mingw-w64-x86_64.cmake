# Cross build for 64-bit Windows with Debian's mingw-w64 toolchain.
# The C and C++ runtimes and winpthread are linked statically, so that vessilo.dll and the
# programs run on a plain Windows installation without the toolchain's DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VESSILO_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix thread model gives the complete C++ threading library (std::thread, std::mutex).
find_program(CMAKE_C_COMPILER NAMES ${VESSILO_MINGW_TRIPLET}-gcc-posix ${VESSILO_MINGW_TRIPLET}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${VESSILO_MINGW_TRIPLET}-g++-posix ${VESSILO_MINGW_TRIPLET}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${VESSILO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VESSILO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine.
find_program(VESSILO_WINE NAMES wine wine64)
if(VESSILO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VESSILO_WINE})
endif()

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
