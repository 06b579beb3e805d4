# Third-party libraries, all from Debian's packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET
  libavformat libavcodec libswscale libswresample libavutil)
# FFmpeg's headers want the C99 constant macros in C++ (libavutil/common.h
# stops with "missing -D__STDC_CONSTANT_MACROS" when they come before
# <cstdint>): given to every file that uses them, so that none depends on
# what a file or a unity build happened to include first.
set_property(TARGET PkgConfig::FFMPEG APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS __STDC_CONSTANT_MACROS)
# Its headers only: "ffdec" loads the library itself when it needs a filter
# graph (helpers/ffdec/AvFilterLibrary.h).
pkg_check_modules(AVFILTER REQUIRED libavfilter)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets Xml Network Test)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
include(GoogleTest)
