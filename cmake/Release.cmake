# The version resource and the release package of the 32-bit Windows tree.
# The version is the project() version of CMakeLists.txt and nothing else:
# it is written into the version resource, names the zip and must head the
# changelog.

set(PANELORA_COPYRIGHT "Copyright (c) 2026 The Panelora developers")
configure_file(${PANELORA_ROOT}/cmake/panelora_version.h.in ${CMAKE_BINARY_DIR}/generated/plugin/panelora_version.h @ONLY)
target_include_directories(Panelora PRIVATE ${CMAKE_BINARY_DIR}/generated)

# The release is the tested Panelora.dll itself (same build, same code),
# with its debug information moved out into Panelora.dll.debug, which a
# debug link in the DLL names. Packed with what an author needs into
# release/Panelora-<version>.zip; built with everything else, so that the
# tests check the zip that would ship.
if(NOT CMAKE_OBJCOPY)
  find_program(CMAKE_OBJCOPY NAMES ${PANELORA_MINGW_PREFIX}-objcopy objcopy REQUIRED)
endif()
# Info-ZIP's zip, which can leave the packing account's owner and exact times
# out of the zip (cmake -E tar cannot).
find_program(PANELORA_ZIP NAMES zip REQUIRED)
set(PANELORA_RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
set(PANELORA_RELEASE_ZIP ${PANELORA_RELEASE_DIR}/Panelora-${PROJECT_VERSION}.zip)
set(release_inputs ${PANELORA_ROOT}/README.md ${PANELORA_ROOT}/LICENSE ${PANELORA_ROOT}/CHANGELOG.md
                   ${PANELORA_ROOT}/cmake/release_pack.cmake)
add_custom_command(
  OUTPUT ${PANELORA_RELEASE_ZIP} ${PANELORA_RELEASE_DIR}/Panelora.dll ${PANELORA_RELEASE_DIR}/Panelora.dll.debug
  COMMAND ${CMAKE_COMMAND} -DOBJCOPY=${CMAKE_OBJCOPY} -DZIP=${PANELORA_ZIP} -DDLL=$<TARGET_FILE:Panelora>
          -DOUT=${PANELORA_RELEASE_DIR} -DVERSION=${PROJECT_VERSION} -DROOT=${PANELORA_ROOT}
          -P ${PANELORA_ROOT}/cmake/release_pack.cmake
  DEPENDS Panelora ${release_inputs}
  COMMENT "Packing Panelora-${PROJECT_VERSION}.zip"
  VERBATIM)
add_custom_target(panelora_release ALL DEPENDS ${PANELORA_RELEASE_ZIP})
