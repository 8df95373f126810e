# Cross toolchain: 32-bit Windows with MinGW-w64 (posix threads), programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
set(VESK_PREFIX "$ENV{VESK_PREFIX}" CACHE PATH "cross-built dependency prefix")
if(NOT VESK_PREFIX)
  set(VESK_PREFIX /opt/vesk-mingw32 CACHE PATH "cross-built dependency prefix" FORCE)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX} ${VESK_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every program starts under Wine through this script (ctest included). The tests have a Wine prefix of their
# own beside build/wine, where scripts/run, cmake/wine-run and the benches run: scripts/test starts and ends the
# tests' servers, and a program started by hand in build/wine is none of its business. scripts/test reads
# VESK_TEST_WINEPREFIX from the cache to run wineserver on that same prefix.
set(VESK_TEST_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-tests CACHE PATH "Wine prefix the tests run in")
# A build tree configured when the tests shared build/wine moves them to their own.
if(VESK_TEST_WINEPREFIX STREQUAL "${CMAKE_BINARY_DIR}/wine")
  set(VESK_TEST_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-tests CACHE PATH "Wine prefix the tests run in" FORCE)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run --prefix ${VESK_TEST_WINEPREFIX})
