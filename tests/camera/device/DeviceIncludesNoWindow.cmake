# Fails when a file of the camera device layer includes a header of the window layer, however the
# include spells it ("camera/window/...", "../window/...", "..\window\...", "../device/../window/...",
# behind comments or split over lines) and through whichever project header: each include is resolved to
# the headers it may name, from the file's folder and the source root, and those headers are read in turn.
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
  # Files of a made-up tree, written beside each sample: headers that the samples reach. No sample holds a
  # ";", which would split it.
  string(ASCII 11 vt)
  set(INCLUDE_RULE_SAMPLE_TREE
    "camera/CameraLibrary.h|#include \"camera/CaptureInterfaces.h\"\n#include \"camera/window/Processor.h\""
    "camera/CaptureInterfaces.h|#include \"camera/device/LogWriter.h\""
    "camera/device/LogWriter.h|#include \"CaptureBuffer.h\""
    "camera/device/CaptureBuffer.h|#include \"camera/device/LogWriter.h\""
    "camera/device/Helper.h|#include \"Deeper.h\""
    "camera/device/Deeper.h|#include \"../window/MainWnd.h\""
    "camera/device/Old[.h|// ]")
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
    "camera/device/detail/Sample.cpp|#include \"../../window/MainWnd.h\""
    # Through a header of the layer itself, or one outside it.
    "#include \"Helper.h\""
    "#include \"camera/device/HELPER.h\""
    "#include \"../CameraLibrary.h\""
    # Spellings that the compiler reads as an #include.
    "#include /*c*/ \"../window/MainWnd.h\""
    "/*c*/ #include \"../window/MainWnd.h\""
    "#include \\\n\"../window/MainWnd.h\""
    "#\\\ninclude \"../window/MainWnd.h\""
    "%:include \"../window/MainWnd.h\""
    "#import \"../window/MainWnd.h\""
    "#${vt}include \"../window/MainWnd.h\""
    "const char* open = \"/*\",\n#include \"../window/MainWnd.h\"\n// */"
    "char open = '{',\n#include \"../window/MainWnd.h\""
    # A bracket left open in an earlier #include line (the "]" in the last line's comment only keeps the
    # sample whole in this list).
    "#include \"LogWriter.h\" // the first [\n#include \"../window/MainWnd.h\"\n// ]"
    "#include \"Old[.h\"\n#include \"../window/MainWnd.h\"\n// ]")
  set(allowed
    "#include \"camera/device/CameraManager.h\""
    "#include \"../device/FrameLock.h\""
    "#include <windows.h>"
    "// #include \"camera/window/MainWnd.h\""
    "#include \"camera/device/window/Sizes.h\""
    "#include \"window/Sizes.h\""
    "#include \"camera/window/../device/FrameLock.h\""
    "camera/device/detail/Sample.cpp|#include \"../window/Sizes.h\""
    "/* #include \"../window/MainWnd.h\" */"
    "int a = 1'000 /* what's\n#include \"../window/MainWnd.h\"\n*/"
    "const char* text = R\"(\n#include \"../window/MainWnd.h\"\n)\""
    # Headers that include each other are read once each.
    "#include \"LogWriter.h\""
    "#include \"../CaptureInterfaces.h\"")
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
