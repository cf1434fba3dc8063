# The documents the manual pages refer to: the open-data format and its schema, the report,
# the library's lines for C callers, and the C example, in the package's documentation folder.
file(GLOB VESSILO_DOCUMENTS CONFIGURE_DEPENDS ${VESSILO_SOURCE_TOP}/docs/*.md
     ${VESSILO_SOURCE_TOP}/docs/*.json)
install(FILES ${VESSILO_DOCUMENTS} DESTINATION ${VESSILO_DOC_DIR} COMPONENT documentation)
install(FILES ${VESSILO_SOURCE_TOP}/examples/README.md ${VESSILO_SOURCE_TOP}/examples/CMakeLists.txt
              ${VESSILO_SOURCE_TOP}/examples/history_lines.c
        DESTINATION ${VESSILO_DOC_DIR}/examples COMPONENT documentation)
