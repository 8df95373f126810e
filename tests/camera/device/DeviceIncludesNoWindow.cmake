# Fails when a file of the camera device layer includes a header of the window layer, by its
# project path ("camera/window/...", also after "../") or relative to the device folder ("../window/..."):
# cmake -DDEVICE_DIR=<camera/device> -P DeviceIncludesNoWindow.cmake
# With -DSELF_CHECK=1 it checks the rule itself on lines that it must and must not refuse.
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/IncludeRule.cmake)

function(includes_window line out)
  if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]((\\.\\.?/)*camera/|(\\./)*\\.\\./)window/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

if(SELF_CHECK)
  set(refused
    "#include \"camera/window/MainWnd.h\""
    "#include <camera/window/MainWnd.h>"
    "  #  include \"../window/Translator.h\""
    "#include \"./../window/Translator.h\""
    "#include \"../../camera/window/PictureWnd.h\"")
  set(allowed
    "#include \"camera/device/CameraManager.h\""
    "#include \"../device/FrameLock.h\""
    "#include <windows.h>"
    "// #include \"camera/window/MainWnd.h\""
    "#include \"camera/device/window/Sizes.h\"")
  include_rule_self_check(includes_window refused allowed)
  return()
endif()

file(GLOB files ${DEVICE_DIR}/*.h ${DEVICE_DIR}/*.cpp)
if(NOT files)
  message(FATAL_ERROR "no files in ${DEVICE_DIR}")
endif()
include_rule_scan(includes_window files found)
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "The device layer includes the window layer:\n${text}")
endif()
