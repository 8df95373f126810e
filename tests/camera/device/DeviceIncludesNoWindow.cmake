# Fails when a file of the camera device layer includes a header of the window layer, however the
# include spells it ("camera/window/...", "../window/...", "..\window\...", "../device/../window/..."):
# each include is resolved to the headers it may name, from the file's folder and the source root.
# cmake -DSOURCE_DIR=<source root> -DDEVICE_DIR=<camera/device> -P DeviceIncludesNoWindow.cmake
# With -DSELF_CHECK=1 it checks the rule itself on lines that it must and must not refuse.
cmake_policy(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/IncludeRule.cmake)

# The window layer's headers, by their path from the source root (lower case).
set(window_layer_folder "camera/window/")

function(includes_window line file out)
  include_rule_headers("${line}" "${file}" headers)
  set(${out} FALSE PARENT_SCOPE)
  foreach(header IN LISTS headers)
    string(FIND "${header}" "${window_layer_folder}" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

if(SELF_CHECK)
  # Lines of a made-up tree: the rule judges paths, not files.
  set(SOURCE_DIR /project)
  set(refused
    "#include \"camera/window/MainWnd.h\""
    "#include <camera/window/MainWnd.h>"
    "  #  include \"../window/Translator.h\""
    "#include \"./../window/Translator.h\""
    "#include \"../../camera/window/PictureWnd.h\""
    "#include \"../device/../window/MainWnd.h\""
    "#include \"camera//window/MainWnd.h\""
    "#include \"camera/./window/MainWnd.h\""
    "#include \"../../camera/device/../window/MainWnd.h\""
    "#include \"..\\window\\MainWnd.h\""
    "#include \"camera\\window\\MainWnd.h\""
    "#include \"Camera/Window/MainWnd.h\""
    "camera/device/detail/Sample.cpp|#include \"../../window/MainWnd.h\"")
  set(allowed
    "#include \"camera/device/CameraManager.h\""
    "#include \"../device/FrameLock.h\""
    "#include <windows.h>"
    "// #include \"camera/window/MainWnd.h\""
    "#include \"camera/device/window/Sizes.h\""
    "#include \"window/Sizes.h\""
    "#include \"camera/window/../device/FrameLock.h\""
    "camera/device/detail/Sample.cpp|#include \"../window/Sizes.h\"")
  include_rule_self_check(includes_window camera/device/Sample.cpp refused allowed)
  return()
endif()

file(GLOB_RECURSE files ${DEVICE_DIR}/*.h ${DEVICE_DIR}/*.cpp)
if(NOT files)
  message(FATAL_ERROR "no files in ${DEVICE_DIR}")
endif()
include_rule_scan(includes_window files found)
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "The device layer includes the window layer:\n${text}")
endif()
