# The Windows executable's own parts, for ui/: a GUI program (no console window), with the icon
# MAINICON rendered from the desktop icon, the version resource, and the manifest that asks for
# version 6 of the common controls and declares it aware of the screen's resolution.
# Included with the target operator-reliability defined.

set_target_properties(operator-reliability PROPERTIES WIN32_EXECUTABLE ON)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(win32_resources ${CMAKE_CURRENT_BINARY_DIR}/win32-resources)
set(icon_svg ${PROJECT_SOURCE_DIR}/desktop/operator-reliability.svg)
# The sizes Windows asks an icon for: the title bar and taskbar, Explorer's views, and 256 for
# the largest tiles, stored compressed as PNG as the format allows for that size.
set(icon_file ${win32_resources}/operator-reliability.ico)
set(icon_pngs)
foreach(size 16 24 32 48 256)
  set(png ${win32_resources}/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${win32_resources}
                     COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_svg}
                     DEPENDS ${icon_svg}
                     COMMENT "Rendering the ${size} x ${size} icon"
                     VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
list(TRANSFORM icon_pngs REPLACE "(icon-256\\.png)$" "--raw=\\1" OUTPUT_VARIABLE icon_arguments)
add_custom_command(OUTPUT ${icon_file}
                   COMMAND ${ICOTOOL} --create --output=${icon_file} ${icon_arguments}
                   DEPENDS ${icon_pngs}
                   COMMENT "Making the Windows icon"
                   VERBATIM)

set(manifest_file ${win32_resources}/operator-reliability.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/operator-reliability.manifest ${manifest_file} @ONLY)

# The description is the window's caption; the product version is the one the program was
# first released with, the file version this build's.
set(file_description "Рассчет операционной способности системы")
set(file_version ${PROJECT_VERSION})
set(product_version 1.0.0.7)
string(REPLACE "." "," file_version_commas ${file_version})
string(REPLACE "." "," product_version_commas ${product_version})
set(resources_rc ${win32_resources}/Resources.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Resources.rc.in ${resources_rc} @ONLY)
target_sources(operator-reliability PRIVATE ${resources_rc})
set_source_files_properties(${resources_rc} PROPERTIES OBJECT_DEPENDS "${icon_file};${manifest_file}")
