# What the include-rule scripts share: checking a rule on sample lines, and scanning files for lines
# that break it.

# Fails when the rule lets through a line of the list named refused_list or refuses one of allowed_list.
# The rule is the name of a function(line out) that sets out to whether line breaks it.
function(include_rule_self_check check refused_list allowed_list)
  foreach(line IN LISTS ${refused_list})
    cmake_language(CALL ${check} "${line}" breaks)
    if(NOT breaks)
      message(FATAL_ERROR "the rule lets through: ${line}")
    endif()
  endforeach()
  foreach(line IN LISTS ${allowed_list})
    cmake_language(CALL ${check} "${line}" breaks)
    if(breaks)
      message(FATAL_ERROR "the rule refuses: ${line}")
    endif()
  endforeach()
endfunction()

# Sets out to "<file>: <line>" for every #include line of the files listed in file_list that breaks the rule.
function(include_rule_scan check file_list out)
  set(found "")
  foreach(file IN LISTS ${file_list})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      cmake_language(CALL ${check} "${line}" breaks)
      if(breaks)
        list(APPEND found "${file}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
