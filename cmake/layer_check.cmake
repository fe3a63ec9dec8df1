# Part of the build: fails it when a file of one layer folder includes a
# header that the layer may not see.
#   cmake -DROOT=<source root> -DLAYER=container -DALLOWED=container,host,document
#         -DLAYERS=document,host,... -DSTAMP=<file touched on success> -P layer_check.cmake
# Project headers are included by their path from the source root
# ("container/layout.h"), so the folder before the first "/" says which layer
# a header belongs to. A quoted include must name a header of an allowed layer;
# an angle-bracket include must not reach into the project at all.
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT OR NOT LAYER OR NOT ALLOWED OR NOT LAYERS OR NOT STAMP)
  message(FATAL_ERROR "usage: cmake -DROOT=... -DLAYER=... -DALLOWED=a,b -DLAYERS=a,b,... -DSTAMP=... -P layer_check.cmake")
endif()
string(REPLACE "," ";" allowed "${ALLOWED}")
string(REPLACE "," ";" project_folders "${LAYERS}")
list(APPEND project_folders tests demo bench fuzz cmake)

file(GLOB files ${ROOT}/${LAYER}/*.h ${ROOT}/${LAYER}/*.cpp ${ROOT}/${LAYER}/*.rc)
list(SORT files)
set(violations "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown ${ROOT} ${file})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
      continue()
    endif()
    set(form "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    set(folder "")
    if(path MATCHES "^([^/]+)/")
      set(folder "${CMAKE_MATCH_1}")
    endif()
    if(form STREQUAL "\"")
      if(NOT folder IN_LIST allowed OR NOT path MATCHES "^[^/]+/[^/]+$")
        list(APPEND violations "${shown}: #include \"${path}\"")
      endif()
    elseif(folder IN_LIST project_folders)
      list(APPEND violations "${shown}: #include <${path}>")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " listed)
  string(REPLACE ";" ", " names "${allowed}")
  message(FATAL_ERROR "${LAYER}/ may include headers of ${names} only:\n  ${listed}")
endif()
file(TOUCH ${STAMP})
