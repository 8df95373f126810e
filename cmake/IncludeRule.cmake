# What the include-rule scripts share: the headers an #include line may name, checking a rule on sample
# lines, and scanning files for lines that break it.
#
# A rule is the name of a function(line file out) that sets out to whether the #include on line, in the
# file of that path, breaks it. Rules judge the headers that include_rule_headers finds, not spellings,
# and refuse a line when any of them is forbidden: which one a compiler takes depends on what exists.
# The including script sets SOURCE_DIR, the project's source root and its include root.

# Sets out to every header of the project that the #include on line, in file, may name: for the quoted
# form from file's own folder and then from the include root, for the angle form from the include root
# only. Backslashes count as slashes and case does not count (a native Windows build finds
# "..\window\MAINWND.h"); doubled slashes, "." and ".." are collapsed. Each header is given by its path
# from SOURCE_DIR in lower case; places outside SOURCE_DIR are left out, as is a line that is no #include
# of a spelled name.
function(include_rule_headers line file out)
  set(headers "")
  if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
    set(form "${CMAKE_MATCH_1}")
    string(REPLACE "\\" "/" name "${CMAKE_MATCH_2}")
    set(bases "${SOURCE_DIR}")
    if(form STREQUAL "\"")
      get_filename_component(folder "${file}" DIRECTORY)
      list(PREPEND bases "${folder}")
    endif()
    cmake_path(SET root NORMALIZE "${SOURCE_DIR}/")
    string(TOLOWER "${root}" root)
    string(LENGTH "${root}" rootLength)
    foreach(base IN LISTS bases)
      cmake_path(APPEND base "${name}" OUTPUT_VARIABLE path)
      cmake_path(NORMAL_PATH path)
      string(TOLOWER "${path}" path)
      string(FIND "${path}" "${root}" at)
      if(at EQUAL 0)
        string(SUBSTRING "${path}" ${rootLength} -1 path)
        list(APPEND headers "${path}")
      endif()
    endforeach()
  endif()
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()

# Fails when the rule lets through a sample of the list named refused_list or refuses one of allowed_list.
# A sample is an #include line, written in default_file, or "<file>|<line>" for a line written elsewhere;
# files are paths from SOURCE_DIR.
function(include_rule_self_check check default_file refused_list allowed_list)
  foreach(sample IN LISTS ${refused_list})
    _include_rule_sample_breaks(${check} "${default_file}" "${sample}" breaks where)
    if(NOT breaks)
      message(FATAL_ERROR "the rule lets through, ${where}")
    endif()
  endforeach()
  foreach(sample IN LISTS ${allowed_list})
    _include_rule_sample_breaks(${check} "${default_file}" "${sample}" breaks where)
    if(breaks)
      message(FATAL_ERROR "the rule refuses, ${where}")
    endif()
  endforeach()
endfunction()

function(_include_rule_sample_breaks check default_file sample out where)
  set(file "${default_file}")
  set(line "${sample}")
  if(sample MATCHES "^([^|]*)\\|(.*)$")
    set(file "${CMAKE_MATCH_1}")
    set(line "${CMAKE_MATCH_2}")
  endif()
  cmake_language(CALL ${check} "${line}" "${SOURCE_DIR}/${file}" breaks)
  set(${out} ${breaks} PARENT_SCOPE)
  set(${where} "in ${file}: ${line}" PARENT_SCOPE)
endfunction()

# Sets out to "<file>: <line>" for every #include line of the files listed in file_list that breaks the rule.
function(include_rule_scan check file_list out)
  set(found "")
  foreach(file IN LISTS ${file_list})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      cmake_language(CALL ${check} "${line}" "${file}" breaks)
      if(breaks)
        list(APPEND found "${file}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
