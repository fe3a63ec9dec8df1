# Helpers shared by the subsystem folders, the tests, the benchmarks and the fuzzers.

option(PANELORA_SANITIZE "Native tree: build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
option(PANELORA_FUZZ "Native tree: build the libFuzzer targets (needs clang)" OFF)
option(PANELORA_WERROR "Treat every compiler warning as an error" OFF)
option(PANELORA_SECOND_COMPILER
       "Windows tree of the second compiler (clang): every program built, only the robustness tests run" OFF)

set(PANELORA_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(PANELORA_ROOT ${PANELORA_ROOT} ABSOLUTE)

if(MSVC)
  set(PANELORA_WARNINGS /W4 /permissive- /utf-8)
else()
  set(PANELORA_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -Wno-cast-function-type)
endif()
if(PANELORA_WERROR)
  list(APPEND PANELORA_WARNINGS $<IF:$<BOOL:${MSVC}>,/WX,-Werror>)
endif()

if(NOT WIN32 AND PANELORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(panelora_target_defaults target)
  target_compile_options(${target} PRIVATE ${PANELORA_WARNINGS})
  target_include_directories(${target} PUBLIC ${PANELORA_ROOT})
  if(WIN32)
    target_compile_definitions(${target} PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
    if(MINGW)
      # C99 printf formats (%zu, %lld) in test and benchmark messages, which
      # the system's C runtime does not know.
      target_compile_definitions(${target} PUBLIC __USE_MINGW_ANSI_STDIO=1)
      # No folder of the build machine in what is built: the debug
      # information names the source tree and the build tree by fixed
      # names, so one commit built in two folders gives the same bytes. The
      # build tree may lie inside the source tree; GCC takes the map given
      # last first.
      target_compile_options(${target} PRIVATE -ffile-prefix-map=${PANELORA_ROOT}=panelora
                                                -ffile-prefix-map=${CMAKE_BINARY_DIR}=panelora-build)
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

# The layers, bottom to top. A layer builds on layers of a lower rank only;
# actions/ and editors/ share a rank and know nothing of each other.
set(PANELORA_LAYERS document host container actions editors plugin)
set(PANELORA_RANK_document 1)
set(PANELORA_RANK_host 2)
set(PANELORA_RANK_container 3)
set(PANELORA_RANK_actions 4)
set(PANELORA_RANK_editors 4)
set(PANELORA_RANK_plugin 5)

# Each layer folder makes one static library, panelora_<folder>, of its sources:
# PORTABLE ones are window-free and build natively too; WIN32 ones need the
# Windows API and build only in the Windows tree. USES names the layers the
# folder includes and links, each of a lower rank; SYSTEM the Windows
# libraries its code calls.
#   panelora_layer(container USES host document SYSTEM user32 gdi32
#                  PORTABLE a.cpp ... WIN32 b.cpp ...)
# The build runs cmake/layer_check.cmake over the folder before compiling it:
# a #include of a folder that USES does not name fails the build.
function(panelora_layer layer)
  cmake_parse_arguments(ARG "" "" "USES;SYSTEM;PORTABLE;WIN32" ${ARGN})
  if(NOT DEFINED PANELORA_RANK_${layer})
    message(FATAL_ERROR "${layer}/ is not a layer: add it to PANELORA_LAYERS with its rank")
  endif()
  foreach(used IN LISTS ARG_USES)
    if(NOT DEFINED PANELORA_RANK_${used} OR NOT PANELORA_RANK_${used} LESS PANELORA_RANK_${layer})
      message(FATAL_ERROR "${layer}/ may use only layers below it, not ${used}/")
    endif()
  endforeach()

  file(GLOB checked CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*.rc)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${layer}_includes.checked)
  set(allowed ${layer} ${ARG_USES})
  list(JOIN allowed "," allowed)
  string(REPLACE ";" "," layers "${PANELORA_LAYERS}")
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} -DROOT=${PANELORA_ROOT} -DLAYER=${layer} -DALLOWED=${allowed}
                             -DLAYERS=${layers} -DSTAMP=${stamp} -P ${PANELORA_ROOT}/cmake/layer_check.cmake
                     DEPENDS ${checked} ${PANELORA_ROOT}/cmake/layer_check.cmake
                     COMMENT "Checking the includes of ${layer}/"
                     VERBATIM)
  add_custom_target(panelora_${layer}_includes ALL DEPENDS ${stamp})

  set(sources ${ARG_PORTABLE})
  if(WIN32)
    list(APPEND sources ${ARG_WIN32})
  endif()
  if(NOT sources)
    return()
  endif()
  set(target panelora_${layer})
  add_library(${target} STATIC ${sources})
  panelora_target_defaults(${target})
  add_dependencies(${target} panelora_${layer}_includes)
  foreach(used IN LISTS ARG_USES)
    if(TARGET panelora_${used})
      target_link_libraries(${target} PUBLIC panelora_${used})
    endif()
  endforeach()
  if(WIN32)
    target_link_libraries(${target} PUBLIC ${ARG_SYSTEM})
  endif()
  # The window-free sources, for the benchmarks and fuzzers that build them
  # again with other options.
  list(TRANSFORM ARG_PORTABLE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_property(TARGET ${target} PROPERTY PANELORA_PORTABLE_SOURCES ${ARG_PORTABLE})
endfunction()

# Panelora.dll: the exported wrappers over the plugin layer. Called from the
# top directory, because the linker derives the DLL's preferred load address
# from the output path it is given, relative to the defining directory.
function(panelora_define_dll)
  add_library(Panelora SHARED ${PANELORA_ROOT}/plugin/exports.cpp ${PANELORA_ROOT}/plugin/exports.def
                              ${PANELORA_ROOT}/plugin/version.rc)
  panelora_target_defaults(Panelora)
  add_dependencies(Panelora panelora_plugin_includes)
  target_link_libraries(Panelora PRIVATE panelora_plugin)
  set_target_properties(Panelora PROPERTIES PREFIX "" OUTPUT_NAME Panelora
                                            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  panelora_static_runtime(Panelora)
  if(MINGW)
    # stdcall names stay undecorated in the export table.
    target_link_options(Panelora PRIVATE -Wl,--enable-stdcall-fixup -Wl,--no-insert-timestamp)
  endif()
endfunction()

# A program for 32-bit Windows that lives next to Panelora.dll.
function(panelora_windows_program target)
  add_executable(${target} ${ARGN})
  panelora_target_defaults(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  panelora_static_runtime(${target})
endfunction()
