# The Windows programs' resources (included by the top CMakeLists.txt for
# Windows): the icon, drawn from the project's SVG at every size Explorer,
# the taskbar and the Start menu ask for at 100 to 200 % scale, and the
# version resource, from the project's version. Each program's .rc takes
# them through program.rc.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(windows_resources ${CMAKE_BINARY_DIR}/resources)
set(windows_icon ${windows_resources}/zestawnica.ico)

set(icon_bitmaps)
foreach(size 16 20 24 32 40 48 64 128 256)
  set(bitmap ${windows_resources}/zestawnica-${size}.png)
  add_custom_command(OUTPUT ${bitmap}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_resources}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${bitmap} ${CMAKE_SOURCE_DIR}/packaging/zestawnica.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/zestawnica.svg)
  # The largest size kept as PNG, as Windows reads it: as a bitmap it
  # would weigh a quarter of a megabyte.
  if(size EQUAL 256)
    list(APPEND icon_bitmaps --raw=${bitmap})
  else()
    list(APPEND icon_bitmaps ${bitmap})
  endif()
  list(APPEND icon_bitmap_files ${bitmap})
endforeach()
add_custom_command(OUTPUT ${windows_icon}
  COMMAND ${ICOTOOL} --create --output=${windows_icon} ${icon_bitmaps}
  DEPENDS ${icon_bitmap_files})

# The version as the version resource writes it: four numbers, and text.
file(CONFIGURE OUTPUT ${windows_resources}/version.h CONTENT
  "#define ZESTAWNICA_VERSION_NUMBERS @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,0
#define ZESTAWNICA_VERSION_TEXT \"@PROJECT_VERSION@\"
")

# Each program's .rc, built with the icon, the version header and the
# manifests, which windres reads but no dependency scan sees.
file(GLOB manifests ${CMAKE_SOURCE_DIR}/packaging/windows/*.manifest)
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/packaging/windows/zestawnica.rc ${CMAKE_SOURCE_DIR}/packaging/windows/zestawnica-cli.rc
  PROPERTIES
    INCLUDE_DIRECTORIES ${windows_resources}
    OBJECT_DEPENDS "${windows_icon};${windows_resources}/version.h;${CMAKE_SOURCE_DIR}/packaging/windows/program.rc;${manifests}")
