# Fails when a file of the calibrator includes a camera header other than the one its folder may use,
# however the include spells it ("camera/...", "../../camera/...", "calibrator/../camera/...",
# "..\..\camera\...", behind comments or split over lines) and through whichever project header: each
# include is resolved to the headers it may name, from the file's folder and the source root, and the
# calibrator's headers it names are read in turn. The dialogs and the application reach the camera library
# through camera/CameraLibrary.h (and camera/CaptureInterfaces.h, which it includes and which they meet
# again behind the computation's headers), the computation (core) and the run only through
# camera/CaptureInterfaces.h, which declares nothing of the camera window; what lies behind those two is
# the library's own.
# cmake -DSOURCE_DIR=<source root> -DCALIBRATOR_DIR=<calibrator> -P CalibratorIncludesOnlyCameraLibrary.cmake
# With -DSELF_CHECK=1 it checks the rule itself on lines that it must and must not refuse.
cmake_policy(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/IncludeRule.cmake)

# The camera headers each folder of the calibrator may include, by their paths from the source root.
set(computation_camera_header camera/CaptureInterfaces.h)
set(dialogs_camera_header camera/CameraLibrary.h ${computation_camera_header})

# The headers the files being checked may include; set per folder below.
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

# The camera's headers are the library's business: the calibrator's are read for what they include.
function(calibrator_header_followed header out)
  string(FIND "${header}" "camera/" at)
  if(at EQUAL 0)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

if(SELF_CHECK)
  # Files of a made-up tree, written beside each sample: headers that the samples reach. No sample holds a
  # ";", which would split it.
  string(ASCII 11 vt)
  set(INCLUDE_RULE_SAMPLE_TREE
    "camera/CameraLibrary.h|#include \"camera/CaptureInterfaces.h\"\n#include \"camera/window/MainWnd.h\""
    "camera/CaptureInterfaces.h|#include \"camera/device/LogWriter.h\""
    "calibrator/app/MainDlg.h|#include \"camera/CameraLibrary.h\""
    "calibrator/core/Images.h|#include \"Steps.h\"\n#include \"camera/CaptureInterfaces.h\""
    "calibrator/core/Steps.h|#include \"calibrator/core/Images.h\""
    "calibrator/core/Outer.h|#include \"Inner.h\""
    "calibrator/core/Inner.h|#include \"../../camera/CameraLibrary.h\""
    "calibrator/core/Window.h|#include \"../../camera/window/MainWnd.h\""
    "calibrator/core/Old[.h|// ]")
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
    "#include \"Camera/Window/MainWnd.h\""
    # Through a header of the calibrator, however spelled.
    "#include \"calibrator/core/Window.h\""
    "#include \"../Core/WINDOW.h\""
    # Spellings that the compiler reads as an #include.
    "#include /*c*/ \"camera/window/MainWnd.h\""
    "/*c*/ #include \"camera/window/MainWnd.h\""
    "/* a comment\nover lines */ #include \"camera/window/MainWnd.h\""
    "#include \\\n\"camera/window/MainWnd.h\""
    "#\\\ninclude \"camera/window/MainWnd.h\""
    "#inc\\\nlude \"camera/window/MainWnd.h\""
    "%:include \"camera/window/MainWnd.h\""
    "#import \"camera/window/MainWnd.h\""
    "#include_next \"camera/window/MainWnd.h\""
    "#${vt}include \"camera/window/MainWnd.h\""
    "const char* open = \"/*\",\n#include \"camera/window/MainWnd.h\"\n// */"
    "const char open = '\"',\n#include \"camera/window/MainWnd.h\"\n// \""
    "#include <camera//window/MainWnd.h>"
    # A bracket left open in an earlier #include line (the "]" in the last line's comment only keeps the
    # sample whole in this list).
    "#include \"calibrator/core/Images.h\" // the first [\n#include \"camera/window/MainWnd.h\"\n// ]"
    "#include \"calibrator/core/Old[.h\"\n#include \"camera/window/MainWnd.h\"\n// ]")
  set(allowed
    "#include \"camera/CameraLibrary.h\""
    "#include \"camera/CaptureInterfaces.h\""
    "#include \"calibrator/app/MainDlg.h\""
    "#include \"calibrator/core/Images.h\""
    "#include \"../../camera/CameraLibrary.h\""
    "#include \"..\\..\\camera\\CameraLibrary.h\""
    "#include \"camera/window/../CameraLibrary.h\""
    "#include \"calibrator/core/CameraImages.h\""
    "#include <windows.h>"
    "// #include \"camera/window/MainWnd.h\""
    "/* #include \"camera/window/MainWnd.h\" */"
    "int a = 1'000 /* what's\n#include \"camera/window/MainWnd.h\"\n*/"
    "// a comment to its line's end \\\n#include \"camera/window/MainWnd.h\""
    "const char* text = R\"(\n#include \"camera/window/MainWnd.h\"\n)\""
    "const char* text = \"#include \\\"camera/window/MainWnd.h\\\"\"")
  include_rule_self_check(includes_other_camera_header calibrator/app/Sample.cpp refused allowed
                          calibrator_header_followed)
  # Computation and run.
  set(calibrator_camera_headers ${computation_camera_header})
  set(refused
    "#include \"camera/CameraLibrary.h\""
    "#include \"../../camera/CameraLibrary.h\""
    "#include \"calibrator/../camera/CameraLibrary.h\""
    "#include \"..\\..\\camera\\CameraLibrary.h\""
    "#include \"camera/device/LogWriter.h\""
    "#include <camera/device/CapturedImageData.h>"
    # Through the application's header, or two of the computation's own.
    "#include \"calibrator/app/MainDlg.h\""
    "#include \"Outer.h\""
    "calibrator/run/Sample.cpp|#include \"../core/Outer.h\""
    "#include /*c*/ \"camera/CameraLibrary.h\""
    "#include \\\n\"camera/CameraLibrary.h\""
    "%:include \"camera/CameraLibrary.h\"")
  set(allowed
    "#include \"camera/CaptureInterfaces.h\""
    "#include \"../../camera/CaptureInterfaces.h\""
    "#include \"camera/window/../CaptureInterfaces.h\""
    "#include \"calibrator/core/CameraImages.h\""
    # Headers that include each other are read once each.
    "#include \"Images.h\"")
  include_rule_self_check(includes_other_camera_header calibrator/core/Sample.cpp refused allowed
                          calibrator_header_followed)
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
  include_rule_scan(includes_other_camera_header files part_found calibrator_header_followed)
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
  list(JOIN dialogs_camera_header " or " dialogs_text)
  message(FATAL_ERROR "The calibrator includes camera headers other than ${dialogs_text} (app, dialogs) "
                      "and ${computation_camera_header} (core, run):\n${text}")
endif()
