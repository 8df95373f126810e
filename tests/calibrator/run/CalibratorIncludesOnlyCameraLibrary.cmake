# Fails when a file of the calibrator includes a camera header other than the ones through which it
# reaches the camera library, however the include spells it ("camera/...", "../../camera/...",
# "calibrator/../camera/...", "..\..\camera\..."): each include is resolved to the headers it may name,
# from the file's folder and the source root.
# cmake -DSOURCE_DIR=<source root> -DCALIBRATOR_DIR=<calibrator> -P CalibratorIncludesOnlyCameraLibrary.cmake
# With -DSELF_CHECK=1 it checks the rule itself on lines that it must and must not refuse.
cmake_policy(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/IncludeRule.cmake)

# The camera headers the calibrator may include, by their path from the source root.
set(calibrator_camera_headers
  camera/CameraLibrary.h
)

function(includes_other_camera_header line file out)
  include_rule_headers("${line}" "${file}" headers)
  string(TOLOWER "${calibrator_camera_headers}" allowed)
  set(${out} FALSE PARENT_SCOPE)
  foreach(header IN LISTS headers)
    string(FIND "${header}" "camera/" at)
    if(at EQUAL 0 AND NOT header IN_LIST allowed)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

if(SELF_CHECK)
  # Lines of a made-up tree: the rule judges paths, not files.
  set(SOURCE_DIR /project)
  set(refused
    "#include \"camera/window/CamGUIRedirector.h\""
    "#include <camera/device/DcamApi.h>"
    "  #  include \"../../camera/device/FrameLock.h\""
    "calibrator/Sample.cpp|#include \"./../camera/window/APIWindow.h\""
    "#include \"camera/CameraLibrary.h.inc\""
    "#include \"calibrator/../camera/window/MainWnd.h\""
    "#include \"..\\..\\camera\\window\\MainWnd.h\""
    "#include \"camera//window/MainWnd.h\""
    "#include \"camera/./device/../window/MainWnd.h\""
    "#include \"Camera/Window/MainWnd.h\"")
  set(allowed
    "#include \"camera/CameraLibrary.h\""
    "#include \"../../camera/CameraLibrary.h\""
    "#include \"..\\..\\camera\\CameraLibrary.h\""
    "#include \"camera/window/../CameraLibrary.h\""
    "#include \"calibrator/core/CameraImages.h\""
    "#include <windows.h>"
    "// #include \"camera/window/MainWnd.h\"")
  include_rule_self_check(includes_other_camera_header calibrator/core/Sample.cpp refused allowed)
  return()
endif()

file(GLOB_RECURSE files ${CALIBRATOR_DIR}/*.h ${CALIBRATOR_DIR}/*.cpp)
if(NOT files)
  message(FATAL_ERROR "no files in ${CALIBRATOR_DIR}")
endif()
include_rule_scan(includes_other_camera_header files found)
if(found)
  list(JOIN found "\n" text)
  string(JOIN ", " names ${calibrator_camera_headers})
  message(FATAL_ERROR "The calibrator includes camera headers besides ${names}:\n${text}")
endif()
