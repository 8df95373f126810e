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
