# Fails when a file of the calibrator includes a camera header other than the one its folder may use, by
# its project path or a relative one ("../../camera/..."): the dialogs and the application reach the
# camera library through camera/CameraLibrary.h, the computation (core) and the run only through
# camera/CaptureInterfaces.h, which declares nothing of the camera window.
# cmake -DCALIBRATOR_DIR=<calibrator> -P CalibratorIncludesOnlyCameraLibrary.cmake
# With -DSELF_CHECK=1 it checks the rule itself on lines that it must and must not refuse.
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/IncludeRule.cmake)

# The camera header that the files being checked may include, below camera/.
set(allowed_camera_header "CameraLibrary.h")

function(includes_other_camera_header line out)
  set(${out} FALSE PARENT_SCOPE)
  if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]((\\.\\.?/)*)camera/([^\">]*)[\">]")
    if(NOT CMAKE_MATCH_3 STREQUAL allowed_camera_header)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

if(SELF_CHECK)
  # Dialogs and application.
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
  # Computation and run.
  set(allowed_camera_header "CaptureInterfaces.h")
  set(refused
    "#include \"camera/CameraLibrary.h\""
    "#include \"../../camera/CameraLibrary.h\""
    "#include \"camera/device/LogWriter.h\""
    "#include <camera/device/CapturedImageData.h>")
  set(allowed
    "#include \"camera/CaptureInterfaces.h\""
    "#include \"../../camera/CaptureInterfaces.h\""
    "#include \"calibrator/core/CameraImages.h\"")
  include_rule_self_check(includes_other_camera_header refused allowed)
  return()
endif()

set(found "")
foreach(part IN ITEMS app dialogs core run)
  if(part STREQUAL "core" OR part STREQUAL "run")
    set(allowed_camera_header "CaptureInterfaces.h")
  else()
    set(allowed_camera_header "CameraLibrary.h")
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
  message(FATAL_ERROR "The calibrator includes camera headers other than camera/CameraLibrary.h (app, dialogs) "
                      "and camera/CaptureInterfaces.h (core, run):\n${text}")
endif()
