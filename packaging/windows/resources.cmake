# The Windows programs' resources (included by the top CMakeLists.txt for
# Windows): the icon, drawn from the project's SVG at every size Explorer,
# the taskbar and the Start menu ask for at 100 to 200 % scale, and the
# version resource, from the project's version. Each program's .rc takes
# them through program.rc.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(windows_resources ${CMAKE_BINARY_DIR}/resources)
set(windows_icon ${windows_resources}/zestawnica.ico)

# Drawn when CMake configures, and again when the SVG changes: a rule of
# the build would run once for each program that needs the icon, side by
# side under make -j, each writing the same files.
set(icon_source ${CMAKE_SOURCE_DIR}/packaging/zestawnica.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon_source})
if(NOT EXISTS ${windows_icon} OR ${icon_source} IS_NEWER_THAN ${windows_icon})
  file(MAKE_DIRECTORY ${windows_resources})
  set(icon_bitmaps)
  foreach(size 16 20 24 32 40 48 64 128 256)
    set(bitmap ${windows_resources}/zestawnica-${size}.png)
    execute_process(COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${bitmap} ${icon_source}
      COMMAND_ERROR_IS_FATAL ANY)
    # The largest size kept as PNG, as Windows reads it: as a bitmap it
    # would weigh a quarter of a megabyte.
    if(size EQUAL 256)
      list(APPEND icon_bitmaps --raw=${bitmap})
    else()
      list(APPEND icon_bitmaps ${bitmap})
    endif()
  endforeach()
  # Renamed whole, so that a failed run leaves no icon that looks current.
  execute_process(COMMAND ${ICOTOOL} --create --output=${windows_icon}.new ${icon_bitmaps}
    COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME ${windows_icon}.new ${windows_icon})
endif()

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
