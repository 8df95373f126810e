# What the include-rule scripts share: the headers an #include line may name, reading a file's #include
# lines as the compiler sees them, checking a rule on sample files, and scanning files, with the project
# headers they reach, for lines that break it.
#
# A rule is the name of a function(line file out) that sets out to whether the #include on line, in the
# file of that path, breaks it. Rules judge the headers that include_rule_headers finds, not spellings,
# and refuse a line when any of them is forbidden: which one a compiler takes depends on what exists.
# The including script sets SOURCE_DIR, the project's source root and its include root.

include(${CMAKE_CURRENT_LIST_DIR}/CppText.cmake)

# Blanks inside a directive, and the start of an include directive: "#" or its digraph "%:", then
# include, include_next or import.
set(_include_rule_blank "${cpp_text_blank}")
set(_include_rule_directive "${cpp_text_include_directive}")
# Stand-ins for the characters that CMake's lists split at or hold together, while a file's text is a list.
string(ASCII 1 _include_rule_semicolon)
string(ASCII 2 _include_rule_open)
string(ASCII 3 _include_rule_close)

# Sets out to every header of the project that the #include on line, in file, may name: for the quoted
# form from file's own folder and then from the include root, for the angle form from the include root
# only. Backslashes count as slashes and case does not count (a native Windows build finds
# "..\window\MAINWND.h"); doubled slashes, "." and ".." are collapsed. Each header is given by its path
# from SOURCE_DIR in lower case; places outside SOURCE_DIR are left out, as is a line that is no #include
# of a spelled name. line is read as include_rule_file_lines gives it (comments gone, lines joined).
function(include_rule_headers line file out)
  _include_rule_candidates("${line}" "${file}" headers)
  string(TOLOWER "${headers}" headers)
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()

# As include_rule_headers, in the spelling's own case.
function(_include_rule_candidates line file out)
  set(headers "")
  if(line MATCHES "${_include_rule_directive}([\"<])([^\">]*)[\">]")
    set(form "${CMAKE_MATCH_3}")
    string(REPLACE "\\" "/" name "${CMAKE_MATCH_4}")
    set(bases "${SOURCE_DIR}")
    if(form STREQUAL "\"")
      get_filename_component(folder "${file}" DIRECTORY)
      list(PREPEND bases "${folder}")
    endif()
    cmake_path(SET root NORMALIZE "${SOURCE_DIR}/")
    string(TOLOWER "${root}" lowerRoot)
    string(LENGTH "${root}" rootLength)
    foreach(base IN LISTS bases)
      cmake_path(APPEND base "${name}" OUTPUT_VARIABLE path)
      cmake_path(NORMAL_PATH path)
      string(TOLOWER "${path}" lowerPath)
      string(FIND "${lowerPath}" "${lowerRoot}" at)
      if(at EQUAL 0)
        string(SUBSTRING "${path}" ${rootLength} -1 path)
        list(APPEND headers "${path}")
      endif()
    endforeach()
  endif()
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()

# Sets out to the file under SOURCE_DIR at relative (a path from it, in any case), or to "" when there is
# none: the file a native Windows build would open.
function(_include_rule_find_file relative out)
  set(${out} "" PARENT_SCOPE)
  if(EXISTS "${SOURCE_DIR}/${relative}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${relative}")
    set(${out} "${SOURCE_DIR}/${relative}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "/" ";" parts "${relative}")
  set(path "${SOURCE_DIR}")
  foreach(part IN LISTS parts)
    if(part STREQUAL "")
      continue()
    endif()
    if(NOT EXISTS "${path}/${part}")
      string(MD5 key "${path}")
      get_property(entries GLOBAL PROPERTY "include_rule_folder_${key}")
      get_property(listed GLOBAL PROPERTY "include_rule_folder_${key}" SET)
      if(NOT listed)
        file(GLOB entries LIST_DIRECTORIES true RELATIVE "${path}" "${path}/*")
        # A name with a bracket would join the names after it.
        string(REPLACE "[" "${_include_rule_open}" entries "${entries}")
        string(REPLACE "]" "${_include_rule_close}" entries "${entries}")
        set_property(GLOBAL PROPERTY "include_rule_folder_${key}" "${entries}")
      endif()
      string(TOLOWER "${part}" lowerPart)
      string(REPLACE "[" "${_include_rule_open}" lowerPart "${lowerPart}")
      string(REPLACE "]" "${_include_rule_close}" lowerPart "${lowerPart}")
      set(found "")
      foreach(entry IN LISTS entries)
        string(TOLOWER "${entry}" lowerEntry)
        if(lowerEntry STREQUAL lowerPart)
          set(found "${entry}")
          break()
        endif()
      endforeach()
      if(found STREQUAL "")
        return()
      endif()
      string(REPLACE "${_include_rule_open}" "[" part "${found}")
      string(REPLACE "${_include_rule_close}" "]" part "${part}")
    endif()
    set(path "${path}/${part}")
  endforeach()
  if(NOT IS_DIRECTORY "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

# Sets out to the #include lines of file (#include, #include_next, #import, introduced by "#" or "%:"),
# each as cpp_text_without_comments gives it (literals kept); read once per file.
function(include_rule_file_lines file out)
  string(MD5 key "${file}")
  get_property(read GLOBAL PROPERTY "include_rule_lines_${key}" SET)
  if(NOT read)
    file(READ "${file}" text)
    cpp_text_without_comments("${text}" KEEP text)
    # No character of the text may split or join list elements while it is one.
    string(REPLACE ";" "${_include_rule_semicolon}" text "${text}")
    string(REPLACE "[" "${_include_rule_open}" text "${text}")
    string(REPLACE "]" "${_include_rule_close}" text "${text}")
    string(REGEX MATCHALL "(^|\n)${_include_rule_blank}*(#|%:)${_include_rule_blank}*(include_next|include|import)[^\n]*"
           lines "${text}")
    set_property(GLOBAL PROPERTY "include_rule_lines_${key}" "${lines}")
  endif()
  get_property(lines GLOBAL PROPERTY "include_rule_lines_${key}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Sets out to the text of one line of include_rule_file_lines.
function(_include_rule_line_text encoded out)
  string(REGEX REPLACE "^\n" "" text "${encoded}")
  string(REPLACE "${_include_rule_semicolon}" ";" text "${text}")
  string(REPLACE "${_include_rule_open}" "[" text "${text}")
  string(REPLACE "${_include_rule_close}" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets out to "<file>: <line>" for every #include line that breaks the rule in the files listed in
# file_list or in a project header that they reach: a header that a line names and that exists is read
# in turn (each once per file), unless the function named by follow (optional; function(header out),
# header as include_rule_headers gives it) says that what lies behind that header is not the rule's
# business. A line found in a reached header is given as "<file>, through <header>: <line>".
function(include_rule_scan check file_list out)
  set(follow "")
  if(ARGC GREATER 3)
    set(follow "${ARGV3}")
  endif()
  set(found "")
  foreach(file IN LISTS ${file_list})
    set(queue "${file}")
    set(seen "${file}")
    while(queue)
      list(POP_FRONT queue current)
      set(where "${file}")
      if(NOT current STREQUAL file)
        set(where "${file}, through ${current}")
      endif()
      include_rule_file_lines("${current}" lines)
      foreach(encoded IN LISTS lines)
        _include_rule_line_text("${encoded}" line)
        cmake_language(CALL ${check} "${line}" "${current}" breaks)
        if(breaks)
          list(APPEND found "${where}: ${line}")
          continue()
        endif()
        _include_rule_candidates("${line}" "${current}" headers)
        foreach(header IN LISTS headers)
          if(follow)
            string(TOLOWER "${header}" lowerHeader)
            cmake_language(CALL ${follow} "${lowerHeader}" looked)
            if(NOT looked)
              continue()
            endif()
          endif()
          _include_rule_find_file("${header}" path)
          if(NOT path STREQUAL "" AND NOT path IN_LIST seen)
            list(APPEND seen "${path}")
            list(APPEND queue "${path}")
          endif()
        endforeach()
      endforeach()
    endwhile()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Fails when the rule lets through a sample of the list named refused_list or refuses one of allowed_list.
# A sample is the text of a file written as default_file, or "<file>|<text>" for a file written elsewhere;
# files are paths from the sample tree's root. Each sample is scanned as include_rule_scan scans (follow
# optional, as there) in a tree of its own, which also holds the files of the list named by the variable
# INCLUDE_RULE_SAMPLE_TREE, each "<file>|<text>". A sample holds no ";" and closes every "[" it opens, or
# CMake's lists would split it or join it with the samples after it.
function(include_rule_self_check check default_file refused_list allowed_list)
  set(follow "")
  if(ARGC GREATER 4)
    set(follow "${ARGV4}")
  endif()
  set(count 0)
  foreach(kind IN ITEMS refused allowed)
    if(kind STREQUAL "refused")
      set(samples "${refused_list}")
    else()
      set(samples "${allowed_list}")
    endif()
    foreach(sample IN LISTS ${samples})
      math(EXPR count "${count} + 1")
      set(SOURCE_DIR "${CMAKE_CURRENT_BINARY_DIR}/include-rule-samples/${check}/${count}")
      file(REMOVE_RECURSE "${SOURCE_DIR}")
      foreach(entry IN LISTS INCLUDE_RULE_SAMPLE_TREE)
        if(entry MATCHES "^([^|]*)\\|(.*)$")
          file(WRITE "${SOURCE_DIR}/${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}\n")
        endif()
      endforeach()
      set(file "${default_file}")
      set(text "${sample}")
      if(sample MATCHES "^([^|]*)\\|(.*)$")
        set(file "${CMAKE_MATCH_1}")
        set(text "${CMAKE_MATCH_2}")
      endif()
      file(WRITE "${SOURCE_DIR}/${file}" "${text}\n")
      set(files "${SOURCE_DIR}/${file}")
      include_rule_scan(${check} files found ${follow})
      if(kind STREQUAL "refused" AND NOT found)
        message(FATAL_ERROR "the rule lets through, in ${file}: ${text}")
      elseif(kind STREQUAL "allowed" AND found)
        message(FATAL_ERROR "the rule refuses, in ${file}: ${text}\n(${found})")
      endif()
    endforeach()
  endforeach()
endfunction()
