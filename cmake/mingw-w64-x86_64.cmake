# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# flavour: std::thread and std::mutex need it). Prefixes of cross-built
# libraries (Qt, GoogleTest) go in CMAKE_FIND_ROOT_PATH: with the find-root
# mode ONLY, CMAKE_PREFIX_PATH would be re-rooted under them and not found.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine, through a wrapper that makes its prefix once.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)

# pkg-config looks only in the cross-built prefixes, never at the Linux .pc
# files. (Not in the inner projects of try_compile, which know no prefixes:
# the environment is the whole process's.)
if(DEFINED CACHE{CMAKE_FIND_ROOT_PATH})
    set(_fenquar_pkgconfig /usr/x86_64-w64-mingw32/lib/pkgconfig)
    set(_fenquar_roots "$CACHE{CMAKE_FIND_ROOT_PATH}")
    foreach(_root IN LISTS _fenquar_roots)
        list(APPEND _fenquar_pkgconfig ${_root}/lib/pkgconfig ${_root}/share/pkgconfig)
    endforeach()
    list(JOIN _fenquar_pkgconfig ":" _fenquar_pkgconfig)
    set(ENV{PKG_CONFIG_LIBDIR} "${_fenquar_pkgconfig}")
    set(ENV{PKG_CONFIG_PATH} "")
endif()
