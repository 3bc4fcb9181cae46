# The libraries of the web build, built for WebAssembly by scripts/build_web.sh into a
# prefix outside the repository, under the target names the desktop build finds them by.
set(FTS_WEB_PREFIX "$ENV{HOME}/.cache/farmtoshelf-web" CACHE PATH "The web libraries' prefix")
if(NOT EXISTS ${FTS_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "The web libraries are not in ${FTS_WEB_PREFIX}: run scripts/build_web.sh")
endif()

function(fts_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDE;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${L_LIBS})
    if(TARGET ${lib})
      list(APPEND libs ${lib})
    else()
      list(APPEND libs ${FTS_WEB_PREFIX}/lib/lib${lib}.a)
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDE}" INTERFACE_LINK_LIBRARIES
                                                                                         "${libs}")
endfunction()

fts_web_library(nlohmann_json::nlohmann_json INCLUDE ${FTS_WEB_PREFIX}/include)
fts_web_library(SQLite::SQLite3 INCLUDE ${FTS_WEB_PREFIX}/include LIBS sqlite3)
fts_web_library(Threads::Threads)  # one thread: nothing to link
fts_web_library(SDL2::SDL2 INCLUDE ${FTS_WEB_PREFIX}/include/SDL2 LIBS SDL2)
fts_web_library(SDL2_ttf::SDL2_ttf INCLUDE ${FTS_WEB_PREFIX}/include/SDL2 LIBS SDL2_ttf harfbuzz freetype png16 z
                SDL2::SDL2)
fts_web_library(PkgConfig::EPOXY)  # the GL functions come with the WebGL2 library

# Debian's stb library holds the implementations; here they are compiled once.
add_library(fts_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb_implementation.cpp)
target_include_directories(fts_web_stb PUBLIC ${FTS_WEB_PREFIX}/include/stb)
target_compile_options(fts_web_stb PRIVATE -w)  # third-party code, compiled as it is
fts_web_library(PkgConfig::STB LIBS fts_web_stb)
set_property(TARGET PkgConfig::STB PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${FTS_WEB_PREFIX}/include/stb)
