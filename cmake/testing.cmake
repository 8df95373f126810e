# One ctest entry per test program: each Wine process start costs ~0.4 s, so cases are not split out.
# vesk_add_test(NAME name SOURCES ... LIBS ... [OWN_MAIN] [OWN_WINEPREFIX])  OWN_MAIN: the sources bring main()
# (e.g. to start wxWidgets). OWN_WINEPREFIX: runs in a Wine prefix of its own (the tests' prefix with
# "-name" appended), with its own wineserver and desktop: a program that opens and closes many top-level
# windows waits in a shared server for every other program's windows, and slows them as much.
function(vesk_add_test)
  cmake_parse_arguments(T "OWN_MAIN;OWN_WINEPREFIX" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  if(T_OWN_WINEPREFIX AND VESK_TEST_WINEPREFIX)
    set(prefix ${VESK_TEST_WINEPREFIX}-${T_NAME})
    set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR
                          "${CMAKE_SOURCE_DIR}/cmake/wine-run;--prefix;${prefix}")
    set_property(GLOBAL APPEND PROPERTY VESK_OWN_WINEPREFIXES ${prefix})
  endif()
  # Without the tests that run as parts of their own (vesk_add_test_part).
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1
           "--gtest_filter=*-$<JOIN:$<TARGET_PROPERTY:${T_NAME},VESK_TEST_PARTS>,:>")
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 900)
endfunction()

# vesk_add_test_part(PROGRAM name PART part FILTER gtest-filter [ENVIRONMENT var=value ...])
# Runs the tests of a test program that FILTER selects as a ctest entry of their own, "name_part", side by side
# with the program's entry, which leaves them out: a long program's tests need not wait for one another. The
# part runs in a Wine prefix of its own (the tests' prefix with "-name_part" appended), since programs in one
# prefix wait for one another's windows, and on a throw-away Xvfb display of its own (cmake/wine-run with no
# DISPLAY), since a program's real input moves the display's pointer over the other prefixes' desktops, whose
# windows then get it as input of their own.
function(vesk_add_test_part)
  cmake_parse_arguments(T "" "PROGRAM;PART;FILTER" "ENVIRONMENT" ${ARGN})
  set(name ${T_PROGRAM}_${T_PART})
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-run --prefix ${VESK_TEST_WINEPREFIX}-${name}
                   $<TARGET_FILE:${T_PROGRAM}> --gtest_brief=1 --gtest_filter=${T_FILTER})
  set(environment DISPLAY= ${T_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900 ENVIRONMENT "${environment}")
  set_property(TARGET ${T_PROGRAM} APPEND PROPERTY VESK_TEST_PARTS ${T_FILTER})
  set_property(GLOBAL APPEND PROPERTY VESK_PART_WINEPREFIXES ${VESK_TEST_WINEPREFIX}-${name})
endfunction()

# scripts/test starts the server and desktop of every prefix of its own before ctest, as of the tests' prefix,
# and initialises the prefixes of the parts (whose programs start their own servers on displays of their own).
function(vesk_write_own_wineprefixes)
  get_property(prefixes GLOBAL PROPERTY VESK_OWN_WINEPREFIXES)
  list(JOIN prefixes "\n" lines)
  file(WRITE ${CMAKE_BINARY_DIR}/test-wineprefixes.txt "${lines}\n")
  get_property(prefixes GLOBAL PROPERTY VESK_PART_WINEPREFIXES)
  list(JOIN prefixes "\n" lines)
  file(WRITE ${CMAKE_BINARY_DIR}/test-part-wineprefixes.txt "${lines}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vesk_write_own_wineprefixes)

# Tests of the build machine's side, run by bash rather than under Wine.
# The setup script's keeping, replacing and reusing of the dependency prefix, with stand-in apt and build commands.
add_test(NAME setup_script COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/setup_test.sh)
# The run script's refusal of a locale that is not installed (stand-in Wine commands).
add_test(NAME run_script COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/run_script_test.sh)
# The test script's Wine prefixes: its own, busy ones refused, only its own servers ended (stand-in Wine commands).
add_test(NAME test_script
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/test_script_test.sh ${VESK_TEST_WINEPREFIX} ${CMAKE_BINARY_DIR})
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
