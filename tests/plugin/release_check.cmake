cmake_minimum_required(VERSION 3.20)
# Unpacks the release zip and checks what an author gets: exactly the files
# of the package, a SHA-256 list that holds each of the others, a
# Panelora.dll without debug information and well under 1 MB whose import and
# export tables are those of the tested build, a version resource that
# carries the project version, and a plug-in that the stand-in host loads and
# runs the sample page with.
#   cmake -DZIP=... -DTESTED_DLL=... -DVERSION=... -DOBJDUMP=... -DWINDRES=... -DLICENSE=...
#         [-DWINE_TEST=... -DDEMO=... -DPAGE=...] -DWORK=... -P release_check.cmake
foreach(var ZIP TESTED_DLL VERSION OBJDUMP WINDRES LICENSE WORK)
  if(NOT ${var})
    message(FATAL_ERROR "release_check.cmake: ${var} is not set")
  endif()
endforeach()

set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK}/unpacked RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not unpack ${ZIP}")
endif()
set(folder ${WORK}/unpacked/Panelora-${VERSION})

file(GLOB_RECURSE files RELATIVE ${WORK}/unpacked ${WORK}/unpacked/*)
list(SORT files)
set(expected Panelora-${VERSION}/CHANGELOG.md Panelora-${VERSION}/LICENSE Panelora-${VERSION}/Panelora.dll
             Panelora-${VERSION}/README.md Panelora-${VERSION}/SHA256SUMS.txt)
if(NOT files STREQUAL expected)
  fail("the zip holds [${files}], expected [${expected}]")
endif()

# SHA256SUMS.txt: one line per other file, in the form sha256sum checks.
set(sums_file ${folder}/SHA256SUMS.txt)
if(EXISTS ${sums_file})
  file(READ ${sums_file} sums)
  set(want "")
  foreach(file CHANGELOG.md LICENSE Panelora.dll README.md)
    file(SHA256 ${folder}/${file} sum)
    string(APPEND want "${sum}  ${file}\n")
  endforeach()
  if(NOT sums STREQUAL want)
    fail("SHA256SUMS.txt reads\n${sums}expected\n${want}")
  endif()
endif()
if(NOT EXISTS ${folder}/Panelora.dll)
  message(FATAL_ERROR "no Panelora.dll in ${ZIP}")
endif()
set(dll ${folder}/Panelora.dll)

file(SIZE ${dll} size)
if(size GREATER_EQUAL 1000000)
  fail("Panelora.dll is ${size} bytes, expected well under 1 MB")
endif()
execute_process(COMMAND ${OBJDUMP} -h ${dll} OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.debug_")
  string(REGEX MATCHALL "\\.debug_[a-z_]+" debug "${sections}")
  fail("Panelora.dll still holds debug sections: ${debug}")
endif()
if(NOT sections MATCHES "\\.gnu_debuglink")
  fail("Panelora.dll has no debug link to Panelora.dll.debug")
endif()

# The import and export tables as objdump prints them, addresses included:
# the release is the tested build with its debug information taken out, so
# not even an address may differ.
function(boundary_tables file out)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  string(FIND "${dump}" "The Import Tables" from)
  string(FIND "${dump}" "PE File Base Relocations" to)
  if(rc EQUAL 0 AND from GREATER -1 AND to GREATER from)
    math(EXPR length "${to} - ${from}")
    string(SUBSTRING "${dump}" ${from} ${length} tables)
  else()
    set(tables "")
  endif()
  set(${out} "${tables}" PARENT_SCOPE)
endfunction()
boundary_tables(${dll} released)
boundary_tables(${TESTED_DLL} tested)
if(released STREQUAL "" OR NOT released STREQUAL tested)
  file(WRITE ${WORK}/released-tables.txt "${released}")
  file(WRITE ${WORK}/tested-tables.txt "${tested}")
  fail("the import and export tables differ from the tested build's (see ${WORK}/*-tables.txt)")
endif()

# The version resource, read back by windres.
string(REPLACE "." ", " binary "${VERSION}")
execute_process(COMMAND ${WINDRES} -i ${dll} -O rc OUTPUT_VARIABLE rc_text RESULT_VARIABLE rc)
file(STRINGS ${LICENSE} copyright REGEX "^Copyright ")
foreach(want "FILEVERSION ${binary}, 0" "PRODUCTVERSION ${binary}, 0" "VALUE \"FileVersion\", \"${VERSION}.0\""
             "VALUE \"ProductVersion\", \"${VERSION}.0\"" "VALUE \"LegalCopyright\", \"${copyright}\""
             "VALUE \"OriginalFilename\", \"Panelora.dll\"")
  string(FIND "${rc_text}" "${want}" at)
  if(at EQUAL -1)
    fail("the version resource lacks '${want}':\n${rc_text}")
  endif()
endforeach()

# The texts beside it.
file(READ ${folder}/LICENSE license)
string(FIND "${license}" "MIT License\n\n${copyright}\n" at)
if(NOT at EQUAL 0)
  fail("LICENSE is not the MIT licence with the copyright '${copyright}'")
endif()
file(STRINGS ${folder}/CHANGELOG.md headings REGEX "^## ")
list(GET headings 0 top)
if(NOT top MATCHES "^## ${VERSION}( |$)")
  fail("CHANGELOG.md starts with '${top}', expected the entry of ${VERSION}")
endif()
file(READ ${folder}/README.md readme)
foreach(section "## Installing into VisualNEO Win" "## Action reference" "## Content text" "| 15 | `pnShowHostWindow`")
  string(FIND "${readme}" "${section}" at)
  if(at EQUAL -1)
    fail("README.md lacks '${section}'")
  endif()
endforeach()
if(readme MATCHES "\n!\\[" OR readme MATCHES "\n## Layout of the source")
  fail("README.md holds pictures or sections for those who build the plug-in")
endif()

# The released DLL runs: the demo host, next to it, loads it and runs the
# sample page (every line of it must run), then writes its screenshot.
if(WINE_TEST AND DEMO AND PAGE)
  file(COPY ${DEMO} DESTINATION ${folder})
  file(COPY ${PAGE} DESTINATION ${folder}/pages)
  get_filename_component(demo_name ${DEMO} NAME)
  execute_process(COMMAND ${WINE_TEST} ${folder}/${demo_name} --seconds 0 --screenshot shot.png
                  WORKING_DIRECTORY ${folder} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 200)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${folder}/shot.png)
    fail("the demo did not run the sample page with the released DLL (status ${rc}):\n${out}")
  endif()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed for ${ZIP}")
endif()
message(STATUS "Panelora-${VERSION}.zip: Panelora.dll ${size} bytes, stripped, same boundary as the tested build")
