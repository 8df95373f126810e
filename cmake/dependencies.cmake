# Imported targets for the cross-built prefix: wx::core (wxMSW static, Unicode) and fftw::fftw3f.
find_program(WX_CONFIG wx-config PATHS ${VESK_PREFIX}/bin NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${WX_CONFIG} --static=yes --unicode=yes --cxxflags
                OUTPUT_VARIABLE WX_CXXFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WX_CONFIG} --static=yes --unicode=yes --libs core,base
                OUTPUT_VARIABLE WX_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(WX_CXXFLAGS UNIX_COMMAND "${WX_CXXFLAGS}")
separate_arguments(WX_LIBS UNIX_COMMAND "${WX_LIBS}")
# Third-party headers as system headers: their warnings are not the project's (it builds with -Werror).
list(TRANSFORM WX_CXXFLAGS REPLACE "^-I" "-isystem")
add_library(wx_core INTERFACE)
target_compile_options(wx_core INTERFACE ${WX_CXXFLAGS})
target_link_libraries(wx_core INTERFACE ${WX_LIBS})
add_library(wx::core ALIAS wx_core)

find_library(FFTW3F_LIB fftw3f PATHS ${VESK_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
add_library(fftw3f INTERFACE)
target_include_directories(fftw3f SYSTEM INTERFACE ${VESK_PREFIX}/include)
target_link_libraries(fftw3f INTERFACE ${FFTW3F_LIB})
add_library(fftw::fftw3f ALIAS fftw3f)

find_package(Threads REQUIRED)
