# Third-party packages, all from Debian: only compat/ may use the media ones.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

# What compat/ links: the media libraries for the real and headless backends.
add_library(hg_compat_deps INTERFACE)
target_include_directories(hg_compat_deps INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(hg_compat_deps INTERFACE Threads::Threads PkgConfig::FREETYPE
                      PkgConfig::SDL2 PkgConfig::FFMPEG PkgConfig::ENET)
target_compile_definitions(hg_compat_deps INTERFACE HG_HAVE_MEDIA=1)

if(HG_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(HG_BENCH)
  find_package(benchmark REQUIRED)
endif()
