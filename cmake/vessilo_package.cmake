# What other builds use to find the installed library (pkg-config and a CMake package), and
# the Debian package made of the whole installation.
include(CMakePackageConfigHelpers)

set(VESSILO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vessilo)
install(EXPORT vessiloTargets NAMESPACE vessilo:: DESTINATION ${VESSILO_CMAKE_DIR}
        COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/package/vessiloConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/vessiloConfig.cmake INSTALL_DESTINATION ${VESSILO_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/vessiloConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/vessiloConfig.cmake
              ${CMAKE_BINARY_DIR}/package/vessiloConfigVersion.cmake
        DESTINATION ${VESSILO_CMAKE_DIR} COMPONENT development)

# The .pc file finds its prefix from where it lies, so an installed tree may be moved; the
# system's own prefix is named plainly.
set(VESSILO_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(VESSILO_PC_PREFIX /usr)
else()
  file(RELATIVE_PATH VESSILO_PC_TO_PREFIX /prefix/${VESSILO_PC_DIR} /prefix)
  string(REGEX REPLACE "/$" "" VESSILO_PC_TO_PREFIX "${VESSILO_PC_TO_PREFIX}")
  set(VESSILO_PC_PREFIX "\${pcfiledir}/${VESSILO_PC_TO_PREFIX}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/package/vessilo.pc.in ${CMAKE_BINARY_DIR}/package/vessilo.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/vessilo.pc DESTINATION ${VESSILO_PC_DIR}
        COMPONENT development)

# The copyright and change notes every Debian package carries; the notes compressed, as there.
set(VESSILO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vessilo)
set(VESSILO_CHANGELOG ${CMAKE_BINARY_DIR}/package/changelog.gz)
find_program(VESSILO_GZIP gzip)
add_custom_command(OUTPUT ${VESSILO_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/package/debian/changelog
          ${CMAKE_BINARY_DIR}/package/changelog
  COMMAND ${VESSILO_GZIP} -9nf ${CMAKE_BINARY_DIR}/package/changelog
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/package/debian/changelog VERBATIM)
add_custom_target(package_notes ALL DEPENDS ${VESSILO_CHANGELOG})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/package/debian/copyright ${VESSILO_CHANGELOG}
        DESTINATION ${VESSILO_DOC_DIR} COMPONENT documentation)
include(${CMAKE_CURRENT_LIST_DIR}/vessilo_documents.cmake)

set(CPACK_PACKAGE_NAME vessilo)
set(CPACK_PACKAGE_VENDOR "vessilo developers")
set(CPACK_PACKAGE_CONTACT "vessilo developers <maintainers@vessilo.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "insulin-pump history decoder and import wizard")
# Debian shows these lines below the summary as they stand: none longer than 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The device-data import module of a diabetes-management application.
The vessilo library decodes the history file of an insulin-pump controller
into text lines; its C header, pkg-config and CMake files come along.
bg_vessilo is the import wizard the host application starts for a transfer,
vessilo-import the same import without a window, for scripts, and hxfdump
prints what the library reads from a history file. vessilo reads a meter or
a history file into a report or open data for a person, without the host.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The loader's cache is renewed by dpkg's trigger after the library is installed or removed.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/package/debian/triggers)
include(CPack)
