# Cartivo.exe: a program with windows and no console, with its icon (the floppy at each size the
# picture maker draws) and its version among its resources, where Explorer, the Start menu and
# the installer find them. The zip and the installer are made from it by tools/windows/build.sh.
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
configure_file(${CMAKE_CURRENT_LIST_DIR}/cartivo.rc.in cartivo.rc @ONLY)
target_sources(cartivo PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/cartivo.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/cartivo.rc TARGET_DIRECTORY cartivo
    PROPERTIES OBJECT_DEPENDS ${ico})
add_dependencies(cartivo cartivo_icon)
set_target_properties(cartivo PROPERTIES WIN32_EXECUTABLE TRUE OUTPUT_NAME Cartivo)
