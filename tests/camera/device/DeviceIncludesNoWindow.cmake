# Fails when a file of the camera device layer includes a header of the window layer, by its
# project path ("camera/window/...", also after "../") or relative to the device folder ("../window/..."):
# cmake -DDEVICE_DIR=<camera/device> -P DeviceIncludesNoWindow.cmake
# With -DSELF_CHECK=1 it checks the rule itself on lines that it must and must not refuse.
set(rule "^[ \t]*#[ \t]*include[ \t]*[\"<]((\\.\\.?/)*camera/|(\\./)*\\.\\./)window/")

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
  foreach(line IN LISTS refused)
    if(NOT line MATCHES "${rule}")
      message(FATAL_ERROR "the rule lets through: ${line}")
    endif()
  endforeach()
  foreach(line IN LISTS allowed)
    if(line MATCHES "${rule}")
      message(FATAL_ERROR "the rule refuses: ${line}")
    endif()
  endforeach()
  return()
endif()

file(GLOB files ${DEVICE_DIR}/*.h ${DEVICE_DIR}/*.cpp)
if(NOT files)
  message(FATAL_ERROR "no files in ${DEVICE_DIR}")
endif()
set(found "")
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "${rule}")
  foreach(line ${lines})
    list(APPEND found "${file}: ${line}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "The device layer includes the window layer:\n${text}")
endif()
