# Helpers shared by the subsystem folders, the tests, the benchmarks and the fuzzers.

option(PANELORA_SANITIZE "Native tree: build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
option(PANELORA_FUZZ "Native tree: build the libFuzzer targets (needs clang)" OFF)

set(PANELORA_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(PANELORA_ROOT ${PANELORA_ROOT} ABSOLUTE)

if(MSVC)
  set(PANELORA_WARNINGS /W4 /permissive- /utf-8)
else()
  set(PANELORA_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -Wno-cast-function-type)
endif()

if(NOT WIN32 AND PANELORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Each subsystem folder names its sources: PORTABLE ones are window-free and build
# natively too; WIN32 ones need the Windows API.
#   panelora_sources(PORTABLE a.cpp ... WIN32 b.cpp ...)
function(panelora_sources)
  cmake_parse_arguments(ARG "" "" "PORTABLE;WIN32" ${ARGN})
  foreach(file IN LISTS ARG_PORTABLE)
    set_property(GLOBAL APPEND PROPERTY PANELORA_PORTABLE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  foreach(file IN LISTS ARG_WIN32)
    set_property(GLOBAL APPEND PROPERTY PANELORA_WIN32_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
endfunction()

function(panelora_target_defaults target)
  target_compile_options(${target} PRIVATE ${PANELORA_WARNINGS})
  target_include_directories(${target} PUBLIC ${PANELORA_ROOT})
  if(WIN32)
    target_compile_definitions(${target} PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
    if(MINGW)
      # C99 printf formats (%zu, %lld) in test and benchmark messages, which
      # the system's C runtime does not know.
      target_compile_definitions(${target} PUBLIC __USE_MINGW_ANSI_STDIO=1)
    endif()
  endif()
endfunction()

# Everything beyond a plain Windows system DLL is linked in, so the plug-in and the
# test programs need nothing next to them but Panelora.dll.
function(panelora_static_runtime target)
  if(MINGW)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
endfunction()

set(PANELORA_SYSTEM_LIBS user32 gdi32 comctl32 comdlg32 shell32 ole32 uuid)

function(panelora_define_libraries)
  get_property(portable GLOBAL PROPERTY PANELORA_PORTABLE_SOURCES)
  add_library(panelora_portable STATIC ${portable})
  panelora_target_defaults(panelora_portable)
  if(WIN32)
    get_property(win32 GLOBAL PROPERTY PANELORA_WIN32_SOURCES)
    add_library(panelora_core STATIC ${win32})
    panelora_target_defaults(panelora_core)
    target_link_libraries(panelora_core PUBLIC panelora_portable ${PANELORA_SYSTEM_LIBS})

    add_library(Panelora SHARED ${PANELORA_ROOT}/plugin/exports.cpp ${PANELORA_ROOT}/plugin/exports.def
                                ${PANELORA_ROOT}/plugin/version.rc)
    panelora_target_defaults(Panelora)
    target_link_libraries(Panelora PRIVATE panelora_core)
    set_target_properties(Panelora PROPERTIES PREFIX "" OUTPUT_NAME Panelora
                                              RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    panelora_static_runtime(Panelora)
    if(MINGW)
      # stdcall names stay undecorated in the export table.
      target_link_options(Panelora PRIVATE -Wl,--enable-stdcall-fixup -Wl,--no-insert-timestamp)
    endif()
  endif()
endfunction()

# A program for 32-bit Windows that lives next to Panelora.dll.
function(panelora_windows_program target)
  add_executable(${target} ${ARGN})
  panelora_target_defaults(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  panelora_static_runtime(${target})
endfunction()
