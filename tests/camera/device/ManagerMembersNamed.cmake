# Fails when a member function declared in a public part of OCameraManager is not named as
# &OCameraManager::<name> in the link check of the device tests:
# cmake -DHEADER=<CameraManager.h> -DCHECK=<ManagerWholeTests.cpp> -P ManagerMembersNamed.cmake
# The header is read by declarations, not by lines: comments, the text of literals and inline bodies go,
# the rest splits at ";", and a declaration whose name stands before its first "(" is a member function,
# however it is spaced or laid out over lines. A macro ahead of a declaration ("DEPRECATED(...) void
# F();") is passed over; a member that a macro declares ("DECLARE_HANDLER(OnClose);") cannot be named
# from the header, and the check fails on it. With -DSELF_CHECK=1 it checks that reading on a sample class.
cmake_policy(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/CppText.cmake)

# Sets out to the names of the member functions declared in the public parts of class OCameraManager
# in text (each once; constructors, destructor and operators left out), and unreadable to the public
# declarations that a macro makes, whose member has no name in the text.
function(manager_public_members text out unreadable)
  cpp_text_without_comments("${text}" EMPTY text)
  # Square brackets would hold list separators together; array sizes do not matter here.
  string(REPLACE "[" " " text "${text}")
  string(REPLACE "]" " " text "${text}")
  set(${unreadable} "" PARENT_SCOPE)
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
  set(macros "")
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
    # Only a macro stands before its "(" with nothing ahead of it, the constructor and a pointer to a
    # function ("void (*f)(int)") aside: one followed by a declaration of its own is passed over; without
    # one, the member it declares has no name here.
    set(previous "")
    while(NOT declaration STREQUAL previous)
      set(previous "${declaration}")
      string(REGEX REPLACE "^[ \t\r\n]*[A-Za-z_][A-Za-z0-9_]*[ \t\r\n]*\\(([^()]|\\([^()]*\\))*\\)[ \t\r\n]*([A-Za-z_])"
             "\\2" declaration "${declaration}")
    endwhile()
    if(declaration MATCHES "^[ \t\r\n]*([A-Za-z_][A-Za-z0-9_]*)[ \t\r\n]*\\(([ \t\r\n]*[*&])?" AND
       NOT CMAKE_MATCH_1 STREQUAL "OCameraManager" AND NOT CMAKE_MATCH_2)
      string(STRIP "${declaration}" declaration)
      string(REGEX REPLACE "[ \t\r\n]+" " " declaration "${declaration}")
      list(APPEND macros "${declaration}")
      continue()
    endif()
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
  set(${unreadable} "${macros}" PARENT_SCOPE)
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
    // Literals that hold what would start a comment, open a body or end a declaration.
    std::string Url() const { return "http://x"; } void AfterUrl();
    std::string Pattern() const { return "*.dat/*"; } void AfterPattern();
    char Brace() const { return '{'; } void AfterBrace();
    char Quote() const { return '"'; } void AfterQuote();
    std::string Escaped() const { return "\"{;}//"; } void AfterEscaped();
    // Macros: one ahead of a declaration, and ones that make a declaration of their own.
    DEPRECATED("use Init") bool OldInit();
    DECLARE_HANDLER(OnClose);
    STDMETHOD(Query)(int id);
private:
    void Hidden();
public:
    void AfterPrivate();
};
void OCameraManager::Outside();
]=])
  set(expected Init ResetStream First Second WindowProc Name Counted Templated Overloaded Url AfterUrl Pattern
      AfterPattern Brace AfterBrace Quote AfterQuote Escaped AfterEscaped OldInit AfterPrivate)
  set(expectedMacros "DECLARE_HANDLER(OnClose)" "STDMETHOD(Query)(int id)")
  manager_public_members("${sample}" found macros)
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR "read members: ${found}\nexpected: ${expected}")
  endif()
  if(NOT macros STREQUAL expectedMacros)
    message(FATAL_ERROR "read declarations through macros: ${macros}\nexpected: ${expectedMacros}")
  endif()
  return()
endif()

file(READ ${HEADER} header)
file(READ ${CHECK} check)
manager_public_members("${header}" members macros)
if(macros)
  list(JOIN macros "\n" text)
  message(FATAL_ERROR "Members of OCameraManager declared through macros, which the device link check cannot be "
                      "checked to name; write them out:\n${text}")
endif()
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
