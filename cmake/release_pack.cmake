# Makes the release from a built Panelora.dll:
#   OUT/Panelora.dll            without debug information, with a debug link
#   OUT/Panelora.dll.debug      the debug information, for debuggers
#   OUT/Panelora-VERSION.zip    the folder Panelora-VERSION: Panelora.dll,
#                               README.md (the author's part of the project
#                               README), LICENSE, CHANGELOG.md and
#                               SHA256SUMS.txt (the SHA-256 of each of them)
# The same Panelora.dll and sources give the same bytes, wherever and
# whenever they are packed: the DLL keeps the tested build's time stamp (0)
# and its checksum and debug link follow from the contents; the zip holds its
# files in name order, with the date of the version's changelog entry, and
# without the owner or the permissions of the packing account's files.
#   cmake -DOBJCOPY=... -DZIP=... -DDLL=... -DOUT=... -DVERSION=... -DROOT=... -P release_pack.cmake
cmake_minimum_required(VERSION 3.20)
foreach(var OBJCOPY ZIP DLL OUT VERSION ROOT)
  if(NOT ${var})
    message(FATAL_ERROR "release_pack.cmake: ${var} is not set")
  endif()
endforeach()

# A version without its changelog entry is not released.
file(STRINGS ${ROOT}/CHANGELOG.md headings REGEX "^## ")
list(GET headings 0 top)
if(NOT top MATCHES "^## ${VERSION}( |$)")
  message(FATAL_ERROR "CHANGELOG.md starts with '${top}': add an entry '## ${VERSION} ...' for the project version")
endif()
# The zip's files carry the entry's date ("## 3.1.0 - 2026-12-18"), or the
# first day a zip can tell when the entry has none.
set(release_date "1980-01-01")
if(top MATCHES "^## ${VERSION} - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])")
  set(release_date "${CMAKE_MATCH_1}")
endif()

set(name Panelora-${VERSION})
set(stage ${OUT}/stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/${name})

# objcopy writes the time it runs into each image it writes, unless
# SOURCE_DATE_EPOCH names one: 0, the time stamp the tested build has.
set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${OBJCOPY})
execute_process(COMMAND ${objcopy} --only-keep-debug ${DLL} ${OUT}/Panelora.dll.debug RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objcopy --only-keep-debug failed on ${DLL}")
endif()
# The link names the debug file and its checksum; a debugger finds it next
# to the DLL.
execute_process(COMMAND ${objcopy} --strip-debug --strip-unneeded --add-gnu-debuglink=Panelora.dll.debug ${DLL}
                        ${OUT}/Panelora.dll
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objcopy could not strip ${DLL}")
endif()
file(COPY ${OUT}/Panelora.dll ${ROOT}/LICENSE ${ROOT}/CHANGELOG.md DESTINATION ${stage}/${name})

# The author's readme: the title and introduction of the project README and
# its sections on installing and using the plug-in, without the pictures
# (which live in the source tree: image lines and "### Screenshots" parts)
# and the sections for those who build it.
set(author_sections "Installing into VisualNEO Win" "Action reference" "Visibility events" "Content text"
                    "Block editor" "Design-time dialogs")
# Read as one text: a list of lines would lose the empty ones and split at
# every semicolon.
file(READ ${ROOT}/README.md text)
set(text "\n${text}")
string(FIND "${text}" "\n## " next)
string(SUBSTRING "${text}" 1 ${next} readme)
while(next GREATER -1)
  string(SUBSTRING "${text}" ${next} -1 rest)
  string(SUBSTRING "${rest}" 1 -1 after)
  string(FIND "${after}" "\n## " length)
  if(length EQUAL -1)
    set(section "${rest}")
    set(next -1)
  else()
    math(EXPR length "${length} + 1")
    string(SUBSTRING "${rest}" 0 ${length} section)
    math(EXPR next "${next} + ${length}")
  endif()
  string(REGEX MATCH "^\n## ([^\n]*)" heading "${section}")
  set(heading "${CMAKE_MATCH_1}")
  # A section's pictures, with the words about them, close it as its
  # "### Screenshots" part.
  string(FIND "${section}" "\n### Screenshots\n" pictures)
  if(pictures GREATER -1)
    string(SUBSTRING "${section}" 0 ${pictures} section)
    string(APPEND section "\n")
  endif()
  if(heading IN_LIST author_sections)
    string(APPEND readme "${section}")
  endif()
endwhile()
string(REGEX REPLACE "\n!\\[[^\n]*" "" readme "${readme}")
string(REGEX REPLACE "\n\n\n+" "\n\n" readme "${readme}")
file(WRITE ${stage}/${name}/README.md "${readme}")

# The SHA-256 of each file, in the form sha256sum reads back
# ("sha256sum -c SHA256SUMS.txt" in the unpacked folder).
set(packed CHANGELOG.md LICENSE Panelora.dll README.md)
set(sums "")
foreach(file IN LISTS packed)
  file(SHA256 ${stage}/${name}/${file} sum)
  string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE ${stage}/${name}/SHA256SUMS.txt "${sums}")
list(APPEND packed SHA256SUMS.txt)

# Every file readable by all and of the release's date; zip's -X leaves out
# the owner and the exact times, -D the folder's own entry, and the files
# go in in name order. The time a zip stores is the local one: UTC here.
set(entries "")
foreach(file IN LISTS packed)
  file(CHMOD ${stage}/${name}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND entries ${name}/${file})
endforeach()
execute_process(COMMAND touch -d "${release_date} 00:00:00 UTC" ${entries} WORKING_DIRECTORY ${stage} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not set the times of the release's files")
endif()
file(REMOVE ${OUT}/${name}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -X -D -q -9 ${OUT}/${name}.zip ${entries}
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write ${OUT}/${name}.zip")
endif()
file(REMOVE_RECURSE ${stage})
