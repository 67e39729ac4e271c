# The browser build's libraries: static, built with emscripten by scripts/web-libs into
# WARDROBE_WEB_LIBS, under the names the desktop build gets from pkg-config.
set(WARDROBE_WEB_LIBS "" CACHE PATH "Prefix of the libraries built by scripts/web-libs")
if(NOT EXISTS "${WARDROBE_WEB_LIBS}/libs.stamp")
  message(FATAL_ERROR "WARDROBE_WEB_LIBS (${WARDROBE_WEB_LIBS}) holds no libraries; run scripts/web")
endif()
set(WARDROBE_FONTCONFIG OFF CACHE BOOL "" FORCE)  # a browser has no installed fonts: the shipped ones
set(lib ${WARDROBE_WEB_LIBS}/lib)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WARDROBE_WEB_LIBS}/include/SDL2;${WARDROBE_WEB_LIBS}/include"
  INTERFACE_LINK_LIBRARIES "${lib}/libSDL2_mixer_ogg.a;${lib}/libSDL2_ttf.a;${lib}/libSDL2_image.a;${lib}/libSDL2.a;${lib}/libfreetype.a")
add_library(PkgConfig::PNG INTERFACE IMPORTED)
set_target_properties(PkgConfig::PNG PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WARDROBE_WEB_LIBS}/include"
  INTERFACE_LINK_LIBRARIES "${lib}/libpng16.a;${lib}/libz.a")
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WARDROBE_WEB_LIBS}/include" INTERFACE_LINK_LIBRARIES "${lib}/libz.a")
# Header-only, copied from the build machine's packages.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WARDROBE_WEB_LIBS}/include")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WARDROBE_WEB_LIBS}/include")
unset(lib)
