# Where an installation puts things, and the numbers every part agrees on.

# The header carries the same version; a mismatch would give a package whose library
# claims another version than its file names.
get_filename_component(VESSILO_SOURCE_TOP ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
file(STRINGS ${VESSILO_SOURCE_TOP}/history_parser/include/vessilo.h VESSILO_HEADER_VERSION
     REGEX "^#define VESSILO_VERSION_(MAJOR|MINOR|PATCH) ")
foreach(line ${VESSILO_HEADER_VERSION})
  if(line MATCHES "^#define VESSILO_VERSION_(MAJOR|MINOR|PATCH) +([0-9]+)")
    if(NOT CMAKE_MATCH_2 EQUAL PROJECT_VERSION_${CMAKE_MATCH_1})
      message(FATAL_ERROR "vessilo.h says VESSILO_VERSION_${CMAKE_MATCH_1} ${CMAKE_MATCH_2}, "
                          "the project ${PROJECT_VERSION}")
    endif()
  endif()
endforeach()

# The library's ABI number: libvessilo.so.1, also the name the loader falls back to when
# the development link libvessilo.so is not installed.
set(VESSILO_SOVERSION ${PROJECT_VERSION_MAJOR})

# Installed programs find libvessilo.so.1 through the loader's path; outside the system's
# library folders they carry the way from their folder to the library folder.
file(RELATIVE_PATH VESSILO_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
list(FIND CMAKE_C_IMPLICIT_LINK_DIRECTORIES ${CMAKE_INSTALL_FULL_LIBDIR} VESSILO_LIBDIR_IS_SYSTEM)
if(VESSILO_LIBDIR_IS_SYSTEM EQUAL -1)
  set(VESSILO_PROGRAM_RPATH "$ORIGIN/${VESSILO_BIN_TO_LIB}")
else()
  set(VESSILO_PROGRAM_RPATH "")
endif()

# Installs a program (into the package part named by component) with the library search
# path above and its version text.
function(vessilo_install_program target component)
  target_compile_definitions(${target} PRIVATE VESSILO_PACKAGE_VERSION="${PROJECT_VERSION}")
  if(VESSILO_PROGRAM_RPATH AND NOT WIN32)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${VESSILO_PROGRAM_RPATH}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
endfunction()
