# Fails when a file of the calibrator includes a camera header other than the one its folder may use,
# however the include spells it ("camera/...", "../../camera/...", "calibrator/../camera/...",
# "..\..\camera\..."): each include is resolved to the headers it may name, from the file's folder and the
# source root. The dialogs and the application reach the camera library through camera/CameraLibrary.h,
# the computation (core) and the run only through camera/CaptureInterfaces.h, which declares nothing of
# the camera window.
# cmake -DSOURCE_DIR=<source root> -DCALIBRATOR_DIR=<calibrator> -P CalibratorIncludesOnlyCameraLibrary.cmake
# With -DSELF_CHECK=1 it checks the rule itself on lines that it must and must not refuse.
cmake_policy(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/IncludeRule.cmake)

# The camera header each folder of the calibrator may include, by its path from the source root.
set(dialogs_camera_header camera/CameraLibrary.h)
set(computation_camera_header camera/CaptureInterfaces.h)

# The header the files being checked may include; set per folder below.
set(calibrator_camera_headers ${dialogs_camera_header})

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
  # Dialogs and application.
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
  include_rule_self_check(includes_other_camera_header calibrator/app/Sample.cpp refused allowed)
  # Computation and run.
  set(calibrator_camera_headers ${computation_camera_header})
  set(refused
    "#include \"camera/CameraLibrary.h\""
    "#include \"../../camera/CameraLibrary.h\""
    "#include \"calibrator/../camera/CameraLibrary.h\""
    "#include \"..\\..\\camera\\CameraLibrary.h\""
    "#include \"camera/device/LogWriter.h\""
    "#include <camera/device/CapturedImageData.h>")
  set(allowed
    "#include \"camera/CaptureInterfaces.h\""
    "#include \"../../camera/CaptureInterfaces.h\""
    "#include \"camera/window/../CaptureInterfaces.h\""
    "#include \"calibrator/core/CameraImages.h\"")
  include_rule_self_check(includes_other_camera_header calibrator/core/Sample.cpp refused allowed)
  return()
endif()

set(found "")
foreach(part IN ITEMS app dialogs core run)
  if(part STREQUAL "core" OR part STREQUAL "run")
    set(calibrator_camera_headers ${computation_camera_header})
  else()
    set(calibrator_camera_headers ${dialogs_camera_header})
  endif()
  file(GLOB_RECURSE files ${CALIBRATOR_DIR}/${part}/*.h ${CALIBRATOR_DIR}/${part}/*.cpp)
  if(NOT files)
    message(FATAL_ERROR "no files in ${CALIBRATOR_DIR}/${part}")
  endif()
  include_rule_scan(includes_other_camera_header files part_found)
  list(APPEND found ${part_found})
endforeach()
# Every folder of the calibrator is one of the four above.
file(GLOB_RECURSE all ${CALIBRATOR_DIR}/*.h ${CALIBRATOR_DIR}/*.cpp)
foreach(file IN LISTS all)
  file(RELATIVE_PATH relative ${CALIBRATOR_DIR} ${file})
  if(NOT relative MATCHES "^(app|dialogs|core|run)/")
    message(FATAL_ERROR "${file} is in no folder that the camera include rule knows")
  endif()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "The calibrator includes camera headers other than ${dialogs_camera_header} (app, dialogs) "
                      "and ${computation_camera_header} (core, run):\n${text}")
endif()
