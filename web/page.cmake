# The page of the web build: farmtoshelf.html (from web/shell.html), its script, the
# WebAssembly program and the packed data (assets/ and the cut-down fonts), all in the
# build folder, to be served as static files. The cut-down fonts are kept in the
# libraries' prefix, so another build with the same texts copies them.
set(FTS_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
file(GLOB_RECURSE FTS_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/render/*.cpp
     ${CMAKE_SOURCE_DIR}/ui/*.cpp)
add_custom_command(
  OUTPUT ${FTS_WEB_FONTS}/stamp
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/subset_web_fonts.py ${CMAKE_SOURCE_DIR} ${FTS_WEB_FONTS}
          ${FTS_WEB_PREFIX}/fonts
  COMMAND ${CMAKE_COMMAND} -E touch ${FTS_WEB_FONTS}/stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/subset_web_fonts.py ${FTS_TEXT_SOURCES}
  COMMENT "Cutting the fonts down to the game's characters")
add_custom_target(fts_web_fonts DEPENDS ${FTS_WEB_FONTS}/stamp)
add_dependencies(farmtoshelf fts_web_fonts)

set(FTS_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set_target_properties(farmtoshelf PROPERTIES SUFFIX ".html")
target_link_options(
  farmtoshelf
  PRIVATE
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS
  # SDL's JavaScript calls these; read from a file, as a $ does not survive the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${FTS_WEB_DIR}/library_functions.json
  -lidbfs.js
  -sMINIFY_HTML=0
  --shell-file=${FTS_WEB_DIR}/shell.html
  --pre-js=${FTS_WEB_DIR}/page.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${FTS_WEB_FONTS}/truetype@/usr/share/fonts/truetype"
  "SHELL:--preload-file ${FTS_WEB_FONTS}/opentype@/usr/share/fonts/opentype")
set_property(
  TARGET farmtoshelf
  APPEND
  PROPERTY LINK_DEPENDS ${FTS_WEB_DIR}/shell.html ${FTS_WEB_DIR}/page.js ${FTS_WEB_FONTS}/stamp)
