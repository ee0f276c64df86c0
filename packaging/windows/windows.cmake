# SPDX-License-Identifier: MIT
# Cartivo.exe: a program with windows and no console, with its icon (the floppy at each size the
# picture maker draws), its application manifest and its version among its resources, where
# Windows, Explorer, the Start menu and the installer find them.
find_program(ICOTOOL icotool REQUIRED)
set(pictures ${PROJECT_SOURCE_DIR}/resources/pictures)
set(icon_files ${pictures}/icon_16.png ${pictures}/icon_24.png ${pictures}/icon.png
    ${pictures}/icon_48.png ${pictures}/icon@2x.png ${pictures}/icon_128.png)
set(ico ${CMAKE_CURRENT_BINARY_DIR}/cartivo.ico)
# The 256-pixel picture stays PNG inside the icon, as Windows reads it since Vista.
add_custom_command(OUTPUT ${ico}
    COMMAND ${ICOTOOL} --create --output=${ico} ${icon_files} --raw=${pictures}/icon_256.png
    DEPENDS ${icon_files} ${pictures}/icon_256.png
    VERBATIM)
add_custom_target(cartivo_icon DEPENDS ${ico})
set(manifest ${CMAKE_CURRENT_BINARY_DIR}/cartivo.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/cartivo.manifest.in ${manifest} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/cartivo.rc.in cartivo.rc @ONLY)
target_sources(cartivo PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/cartivo.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/cartivo.rc TARGET_DIRECTORY cartivo
    PROPERTIES OBJECT_DEPENDS "${ico};${manifest}")
add_dependencies(cartivo cartivo_icon)
set_target_properties(cartivo PROPERTIES WIN32_EXECUTABLE TRUE OUTPUT_NAME Cartivo)

# What the zip and the installer hold, in a folder Cartivo (tools/windows/build.sh installs it
# with `cmake --install`, then zips it with CPack): the program, Qt's DLLs and its platform and
# style plugins, the compiler's runtime DLLs they load, Qt's texts in Portuguese, the notices
# and the licences.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${CMAKE_OBJDUMP})
set(files Cartivo)
install(TARGETS cartivo RUNTIME_DEPENDENCY_SET cartivo_dlls RUNTIME DESTINATION ${files})
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::Core Qt6::Gui Qt6::Widgets
    RUNTIME_DEPENDENCY_SET cartivo_dlls RUNTIME DESTINATION ${files} LIBRARY DESTINATION ${files})
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin
    RUNTIME_DEPENDENCY_SET cartivo_dlls LIBRARY DESTINATION ${files}/platforms)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin
    RUNTIME_DEPENDENCY_SET cartivo_dlls LIBRARY DESTINATION ${files}/styles)
# The compiler's runtime DLLs they import; the others are Windows' own, and Qt's are installed
# above by name, as CMake 3.25 looks for a DLL by its name in lower case, which a case-sensitive
# file system does not find ("qt6core.dll"). A name matching both lists is kept.
install(RUNTIME_DEPENDENCY_SET cartivo_dlls DESTINATION ${files}
    PRE_INCLUDE_REGEXES "^lib(stdc\\+\\+|gcc_s|winpthread)"
    PRE_EXCLUDE_REGEXES ".*"
    DIRECTORIES ${CARTIVO_RUNTIME_FOLDERS})
# `cmake --install --strip` strips the program; the DLLs are stripped here alike.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${files}/*.dll\")
    foreach(dll \${dlls})
        execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded \${dll} COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()")
install(FILES "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_pt_BR.qm"
    DESTINATION ${files}/translations)
# The notices, from what each DLL installed was built from (tools/windows/notices.sh).
install(CODE "execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/tools/windows/notices.sh
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${files}\" \"${QT6_INSTALL_PREFIX}\"
    ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}/LICENSE COMMAND_ERROR_IS_FATAL ANY)")

# The zip of that folder, as installed (and signed): cpack -G ZIP.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Cartivo)
set(CPACK_PACKAGE_FILE_NAME Cartivo-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CARTIVO_RELEASE_FILES ${CMAKE_BINARY_DIR}/release-files CACHE PATH
    "Where tools/windows/build.sh installs what the zip holds")
set(CPACK_INSTALLED_DIRECTORIES "${CARTIVO_RELEASE_FILES};.")
include(CPack)
