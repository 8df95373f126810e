# Fails when a member function declared in a public part of OCameraManager is not named as
# &OCameraManager::<name> in the link check of the device tests:
# cmake -DHEADER=<CameraManager.h> -DCHECK=<ManagerWholeTests.cpp> -P ManagerMembersNamed.cmake
# The header is read by declarations, not by lines: comments and inline bodies go, the rest splits at
# ";", and a declaration whose name stands before its first "(" is a member function, however it is
# spaced or laid out over lines. With -DSELF_CHECK=1 it checks that reading on a sample class.
cmake_policy(VERSION 3.20)

# Sets out to text without its // and /* */ comments.
function(manager_strip_comments text out)
  set(rest "${text}")
  set(kept "")
  while(TRUE)
    string(FIND "${rest}" "//" line)
    string(FIND "${rest}" "/*" block)
    if(line EQUAL -1 AND block EQUAL -1)
      break()
    endif()
    if(block EQUAL -1 OR (NOT line EQUAL -1 AND line LESS block))
      string(SUBSTRING "${rest}" 0 ${line} before)
      string(SUBSTRING "${rest}" ${line} -1 rest)
      string(FIND "${rest}" "\n" end)
    else()
      string(SUBSTRING "${rest}" 0 ${block} before)
      string(SUBSTRING "${rest}" ${block} -1 rest)
      string(FIND "${rest}" "*/" end)
      if(NOT end EQUAL -1)
        math(EXPR end "${end} + 2")
      endif()
    endif()
    string(APPEND kept "${before} ")
    if(end EQUAL -1)
      set(rest "")
    else()
      string(SUBSTRING "${rest}" ${end} -1 rest)
    endif()
  endwhile()
  set(${out} "${kept}${rest}" PARENT_SCOPE)
endfunction()

# Sets out to the names of the member functions declared in the public parts of class OCameraManager
# in text (each once; constructors, destructor and operators left out).
function(manager_public_members text out)
  manager_strip_comments("${text}" text)
  # Square brackets would hold list separators together; array sizes do not matter here.
  string(REPLACE "[" " " text "${text}")
  string(REPLACE "]" " " text "${text}")
  if(NOT text MATCHES "class[ \t\r\n]+OCameraManager[^;{]*{(.*)$")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(body "${CMAKE_MATCH_1}")
  # Inline bodies and nested classes end their declaration; the class's own "}" is then the first left.
  set(previous "")
  while(NOT body STREQUAL previous)
    set(previous "${body}")
    string(REGEX REPLACE "{[^{}]*}" ";" body "${body}")
  endwhile()
  string(REGEX REPLACE "}.*$" "" body "${body}")
  # Access labels become declarations of their own; a class starts private.
  string(REGEX REPLACE "(^|[^A-Za-z0-9_])(public|private|protected)[ \t\r\n]*:" "\\1;@\\2;" body "${body}")
  set(public FALSE)
  set(names "")
  foreach(declaration IN LISTS body)
    if(declaration MATCHES "^@(.*)$")
      string(COMPARE EQUAL "${CMAKE_MATCH_1}" "public" public)
      continue()
    elseif(NOT public OR declaration MATCHES "(^|[^A-Za-z0-9_])(operator|friend|typedef|using)([^A-Za-z0-9_]|$)")
      continue()
    endif()
    string(REGEX REPLACE "(__declspec|__attribute__|alignas|decltype)[ \t\r\n]*\\(+[^()]*\\)+" " " declaration
           "${declaration}")
    # Template arguments may hold "(" (std::function<void(int)>).
    set(previous "")
    while(NOT declaration STREQUAL previous)
      set(previous "${declaration}")
      string(REGEX REPLACE "<[^<>]*>" " " declaration "${declaration}")
    endwhile()
    # A name right before the first "(", with no "=" ahead of it (an initialised data member) and no
    # "*" or "&" after it (a pointer to a function).
    if(declaration MATCHES "^([^(=]*[^A-Za-z0-9_(=])?([A-Za-z_][A-Za-z0-9_]*)[ \t\r\n]*\\(([ \t\r\n]*[*&])?")
      set(name "${CMAKE_MATCH_2}")
      if(NOT CMAKE_MATCH_3 AND NOT name STREQUAL "OCameraManager")
        list(APPEND names ${name})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

if(SELF_CHECK)
  set(sample [=[
class OCameraManager;
class OCameraManager : public Base
{
public:
    OCameraManager();
    ~OCameraManager();
    OCameraManager(const OCameraManager&) = delete;
    OCameraManager& operator=(const OCameraManager&) = delete;
    bool Init(HINSTANCE instance);
    void ResetStream ();
    void First(); void Second(int value);
    static LRESULT CALLBACK
        WindowProc(HWND window, UINT message);
    std::string Name() const { if (m_ready) { return m_name; } return {}; }
    // void Commented();
    /* void Blocked(); */ int Counted(int a = (1 + 2));
    template <typename T> T Templated(T value);
    void Overloaded(int); void Overloaded(double);
    std::function<void(int)> m_callback;
    void (*m_pointer)(int);
    int m_values[3];
    std::string m_label = std::string("x");
    struct Inner { void NotAMember(); };
private:
    void Hidden();
public:
    void AfterPrivate();
};
void OCameraManager::Outside();
]=])
  set(expected Init ResetStream First Second WindowProc Name Counted Templated Overloaded AfterPrivate)
  manager_public_members("${sample}" found)
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR "read members: ${found}\nexpected: ${expected}")
  endif()
  return()
endif()

file(READ ${HEADER} header)
file(READ ${CHECK} check)
manager_public_members("${header}" members)
list(LENGTH members count)
if(count EQUAL 0)
  message(FATAL_ERROR "no members found in ${HEADER}")
endif()
set(missing "")
foreach(name IN LISTS members)
  string(FIND "${check}" "&OCameraManager::${name}," at)
  if(at EQUAL -1)
    string(FIND "${check}" "&OCameraManager::${name})" at)
  endif()
  if(at EQUAL -1)
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " text)
  message(FATAL_ERROR "Members of OCameraManager that the device link check does not name: ${text}")
endif()
message(STATUS "${count} members named")
