# Fails when a file of the calibrator includes a camera header other than camera/CameraLibrary.h, the
# one through which it reaches the camera library, by its project path or a relative one ("../../camera/..."):
# cmake -DCALIBRATOR_DIR=<calibrator> -P CalibratorIncludesOnlyCameraLibrary.cmake
# With -DSELF_CHECK=1 it checks the rule itself on lines that it must and must not refuse.
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/IncludeRule.cmake)

function(includes_other_camera_header line out)
  set(${out} FALSE PARENT_SCOPE)
  if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]((\\.\\.?/)*)camera/([^\">]*)[\">]")
    if(NOT CMAKE_MATCH_3 STREQUAL "CameraLibrary.h")
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

if(SELF_CHECK)
  set(refused
    "#include \"camera/window/CamGUIRedirector.h\""
    "#include <camera/device/DcamApi.h>"
    "  #  include \"../../camera/device/FrameLock.h\""
    "#include \"./../camera/window/APIWindow.h\""
    "#include \"camera/CameraLibrary.h.inc\"")
  set(allowed
    "#include \"camera/CameraLibrary.h\""
    "#include \"../../camera/CameraLibrary.h\""
    "#include \"calibrator/core/CameraImages.h\""
    "#include <windows.h>"
    "// #include \"camera/window/MainWnd.h\"")
  include_rule_self_check(includes_other_camera_header refused allowed)
  return()
endif()

file(GLOB_RECURSE files ${CALIBRATOR_DIR}/*.h ${CALIBRATOR_DIR}/*.cpp)
if(NOT files)
  message(FATAL_ERROR "no files in ${CALIBRATOR_DIR}")
endif()
include_rule_scan(includes_other_camera_header files found)
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "The calibrator includes camera headers besides camera/CameraLibrary.h:\n${text}")
endif()
