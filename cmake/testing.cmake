# One ctest entry per test program: each Wine process start costs ~0.4 s, so cases are not split out.
# vesk_add_test(NAME name SOURCES ... LIBS ... [OWN_MAIN])  OWN_MAIN: the sources bring main() (e.g. to start wxWidgets).
function(vesk_add_test)
  cmake_parse_arguments(T "OWN_MAIN" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 900)
endfunction()

# Tests of the build machine's side, run by bash rather than under Wine.
# The setup script's keeping, replacing and reusing of the dependency prefix, with stand-in apt and build commands.
add_test(NAME setup_script COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/setup_test.sh)
# Every executable of the project is large-address-aware: the list is taken once all folders are configured.
function(vesk_executables dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  set(files)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND files $<TARGET_FILE:${t}>)
    endif()
  endforeach()
  foreach(d IN LISTS subdirs)
    vesk_executables(${d} sub)
    list(APPEND files ${sub})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
function(vesk_add_large_address_check)
  vesk_executables(${CMAKE_SOURCE_DIR} exes)
  add_test(NAME large_address_aware
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/large_address_aware_test.sh ${CMAKE_OBJDUMP} ${exes})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vesk_add_large_address_check)
