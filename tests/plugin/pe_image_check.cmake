cmake_policy(SET CMP0057 NEW)
# Reads the built Panelora.dll with objdump and fails when its machine type,
# export table or import list differs from what a host relies on.
if(NOT OBJDUMP OR NOT DLL)
  message(FATAL_ERROR "usage: cmake -DOBJDUMP=... -DDLL=... -P pe_image_check.cmake")
endif()
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

if(NOT dump MATCHES "file format pei-i386")
  fail("not a PE32 image for i386")
endif()
if(NOT dump MATCHES "\nName[ \t]+[0-9a-f]+[ \t]+Panelora\\.dll\n")
  fail("the export table does not name the DLL Panelora.dll")
endif()

# Export names: the lines after "[Name Pointer/Ordinal] Table" ("[Ordinal/Name
# Pointer] Table" in older binutils).
string(REGEX MATCH "\\[(Ordinal/Name Pointer|Name Pointer/Ordinal)\\] Table[^\n]*\n(([ \t]+\\[[ 0-9]+\\] [^\n]+\n)+)" table "${dump}")
set(table "${CMAKE_MATCH_2}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z_][^\n]*" entries "${table}")
set(exports "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
  string(STRIP "${name}" name)
  list(APPEND exports "${name}")
endforeach()
list(SORT exports)
set(expected DllMain _nbEditAction _nbExecAction _nbInitPlugIn _nbMessage _nbRegisterInterfaceAccess
             _nbRegisterPlugIn _nbRegisterScriptProcessor)
list(SORT expected)
if(NOT exports STREQUAL expected)
  fail("exports are [${exports}], expected [${expected}]")
endif()

# Imports: Windows' own DLLs only; GDI+ is bound at run time, never imported.
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(allowed kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll ole32.dll advapi32.dll
            msvcrt.dll)
foreach(line IN LISTS imports)
  string(REGEX REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" lower)
  if(NOT lower IN_LIST allowed)
    fail("imports ${dll}, which is not one of Windows' own DLLs in the allowed list")
  endif()
endforeach()
if(NOT imports)
  fail("no import table found")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed for ${DLL}")
endif()
message(STATUS "Panelora.dll: PE32 i386, 8 exports, imports: ${imports}")
