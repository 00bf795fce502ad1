# The BIOS fonts: a small tool reads the console fonts of the installed console-setup-linux
# package and writes them in code page 437 order as a source file of the platform library.
pkg_check_modules(KORVINE_ZLIB REQUIRED IMPORTED_TARGET zlib)
set(KORVINE_CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Folder of the console fonts")
set(font8 ${KORVINE_CONSOLE_FONTS}/Uni2-VGA8.psf.gz)
set(font14 ${KORVINE_CONSOLE_FONTS}/Uni2-VGA14.psf.gz)
foreach(f ${font8} ${font14})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "BIOS font ${f} not found: install the console-setup-linux package")
  endif()
endforeach()

add_executable(bios_font_tool ${CMAKE_CURRENT_SOURCE_DIR}/bios/fontgen/font_tool.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/cp437.cpp)
target_link_libraries(bios_font_tool PRIVATE PkgConfig::KORVINE_ZLIB)

set(fonts_cpp ${CMAKE_CURRENT_BINARY_DIR}/bios_fonts.cpp)
add_custom_command(
  OUTPUT ${fonts_cpp}
  COMMAND bios_font_tool ${font8} ${font14} ${fonts_cpp}
  DEPENDS bios_font_tool ${font8} ${font14}
  COMMENT "Generating the BIOS fonts"
  VERBATIM)
target_sources(platform PRIVATE ${fonts_cpp})
