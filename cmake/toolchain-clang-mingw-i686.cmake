# Cross-compiles the plug-in for 32-bit Windows with Debian's clang and lld,
# against the same mingw-w64 headers, import libraries and GCC runtime
# (libstdc++, libgcc) as cmake/toolchain-mingw-i686.cmake: the second compiler
# of ./run.sh test.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(PANELORA_MINGW_PREFIX i686-w64-mingw32)
set(PANELORA_MINGW_SYSROOT /usr/${PANELORA_MINGW_PREFIX})
find_program(CMAKE_C_COMPILER NAMES clang REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES clang++ REQUIRED)
set(CMAKE_C_COMPILER_TARGET ${PANELORA_MINGW_PREFIX})
set(CMAKE_CXX_COMPILER_TARGET ${PANELORA_MINGW_PREFIX})
find_program(CMAKE_RC_COMPILER NAMES ${PANELORA_MINGW_PREFIX}-windres REQUIRED)
find_program(PANELORA_OBJDUMP NAMES ${PANELORA_MINGW_PREFIX}-objdump)
find_program(CMAKE_OBJCOPY NAMES ${PANELORA_MINGW_PREFIX}-objcopy)

# The GCC folder of the mingw-w64 compiler the other tree uses (the win32
# thread model, as there). Clang cannot read a version from its name
# ("12-win32"), so it finds nothing in it by itself:
# - -B makes it link that folder's crtbegin.o and crtend.o. Without it clang
#   takes the mingw-w64 runtime's own, which do not register the program's
#   unwind tables with libgcc's unwinder, and then every C++ throw ends the
#   program (std::terminate) instead of reaching its catch;
# - -L finds libgcc, libgcc_eh and libstdc++ there;
# - its three folders of C++ headers are named as the standard library's,
#   and the sysroot keeps the build machine's own /usr/include out.
file(GLOB PANELORA_MINGW_GCC_DIRS LIST_DIRECTORIES true /usr/lib/gcc/${PANELORA_MINGW_PREFIX}/*-win32)
set(PANELORA_MINGW_GCC_DIR "")
if(PANELORA_MINGW_GCC_DIRS)
  list(SORT PANELORA_MINGW_GCC_DIRS COMPARE NATURAL ORDER DESCENDING)
  list(GET PANELORA_MINGW_GCC_DIRS 0 PANELORA_MINGW_GCC_DIR)
endif()
if(NOT PANELORA_MINGW_GCC_DIR OR NOT EXISTS ${PANELORA_MINGW_GCC_DIR}/include/c++)
  message(FATAL_ERROR "no mingw-w64 GCC folder under /usr/lib/gcc/${PANELORA_MINGW_PREFIX} (install g++-mingw-w64-i686)")
endif()
set(gcc ${PANELORA_MINGW_GCC_DIR})
set(CMAKE_C_FLAGS_INIT "--sysroot=${PANELORA_MINGW_SYSROOT} -B${gcc}")
set(CMAKE_CXX_FLAGS_INIT
    "--sysroot=${PANELORA_MINGW_SYSROOT} -B${gcc} -stdlib++-isystem ${gcc}/include/c++ -stdlib++-isystem ${gcc}/include/c++/${PANELORA_MINGW_PREFIX} -stdlib++-isystem ${gcc}/include/c++/backward")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -L${gcc}")
endforeach()
unset(gcc)

set(CMAKE_FIND_ROOT_PATH ${PANELORA_MINGW_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
