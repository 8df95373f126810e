# Fails when a file of the run (calibrator/run) includes the program's store, however the include spells it:
# the run works on the store interface (calibrator/core/CalibrationStore.h) that the program and the tests
# hand it, never on the one store of the program.
# cmake -DSOURCE_DIR=<source root> -DRUN_DIR=<calibrator/run> -P RunIncludesNoStore.cmake
# With -DSELF_CHECK=1 it checks the rule itself on lines that it must and must not refuse.
cmake_policy(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/IncludeRule.cmake)

set(store_header calibrator/core/calibrationdatastorage.h)

function(includes_the_store line file out)
  include_rule_headers("${line}" "${file}" headers)
  if(store_header IN_LIST headers)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

if(SELF_CHECK)
  # Lines of a made-up tree: the rule judges paths, not files.
  set(SOURCE_DIR /project)
  set(refused
    "#include \"calibrator/core/CalibrationDataStorage.h\""
    "#include \"../core/CalibrationDataStorage.h\""
    "#include \"..\\core\\CalibrationDataStorage.h\""
    "#include <calibrator/core/calibrationdatastorage.h>")
  set(allowed
    "#include \"calibrator/core/CalibrationStore.h\""
    "#include \"calibrator/core/PhaseUnwrapping.h\""
    "#include \"CalibrationDataStorage.h\"")
  include_rule_self_check(includes_the_store calibrator/run/Sample.cpp refused allowed)
  return()
endif()

file(GLOB_RECURSE files ${RUN_DIR}/*.h ${RUN_DIR}/*.cpp)
if(NOT files)
  message(FATAL_ERROR "no files in ${RUN_DIR}")
endif()
include_rule_scan(includes_the_store files found)
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "The run includes the program's store instead of calibrator/core/CalibrationStore.h:\n${text}")
endif()
