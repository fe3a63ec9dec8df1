cmake_minimum_required(VERSION 3.20)
# Builds the release a second time, from the same sources in a new build tree
# at another path, and compares it byte for byte with the release of the tree
# that runs the tests: Panelora.dll, its debug information and the zip. Only
# the DLL and what packs it are built again.
#   cmake -DROOT=... -DTOOLCHAIN=... -DBUILD_TYPE=... -DRELEASE_DIR=... -DVERSION=... -DWORK=...
#         -P reproducible_release_check.cmake
# PANELORA_JOBS in the environment sets the build's parallel jobs (2 without it).
foreach(var ROOT TOOLCHAIN BUILD_TYPE RELEASE_DIR VERSION WORK)
  if(NOT ${var})
    message(FATAL_ERROR "reproducible_release_check.cmake: ${var} is not set")
  endif()
endforeach()
set(jobs 2)
if(DEFINED ENV{PANELORA_JOBS} AND "$ENV{PANELORA_JOBS}" MATCHES "^[1-9][0-9]*$")
  set(jobs $ENV{PANELORA_JOBS})
endif()

# A path of another length and depth than the first tree's, so that no
# build path can hide in the bytes.
set(tree ${WORK}/a/second/build/tree)
file(REMOVE_RECURSE ${WORK})
string(TIMESTAMP started "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${ROOT} -B ${tree} -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}
                        -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the second tree could not be configured:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${tree} -j ${jobs} --target panelora_release
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the second tree could not build the release:\n${out}")
endif()
string(TIMESTAMP finished "%s")
math(EXPR seconds "${finished} - ${started}")

set(failures 0)
foreach(file Panelora.dll Panelora.dll.debug Panelora-${VERSION}.zip)
  execute_process(COMMAND cmp ${RELEASE_DIR}/${file} ${tree}/release/${file} OUTPUT_VARIABLE where
                  ERROR_VARIABLE where RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(SEND_ERROR "${file} differs between the two builds: ${where}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the release's files differ between two builds of the same sources")
endif()
file(SHA256 ${RELEASE_DIR}/Panelora.dll dll)
file(SHA256 ${RELEASE_DIR}/Panelora-${VERSION}.zip zip)
message(STATUS "two builds, one release: Panelora.dll ${dll}, Panelora-${VERSION}.zip ${zip} "
               "(second tree configured and built in ${seconds} s with ${jobs} jobs)")
file(REMOVE_RECURSE ${WORK})
