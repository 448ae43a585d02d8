# Every system library the program links, found through pkg-config (giflib ships no .pc file).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0 gio-unix-2.0)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux libwebpmux)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(HEIF REQUIRED IMPORTED_TARGET libheif)
pkg_check_modules(JXL REQUIRED IMPORTED_TARGET libjxl libjxl_threads)
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(EXIF REQUIRED IMPORTED_TARGET libexif)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
pkg_check_modules(FMT REQUIRED IMPORTED_TARGET fmt)
# RAR, 7-Zip and tar archives (libunarr for solid RAR 4, which libarchive cannot decode), and ComicInfo.xml.
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)
pkg_check_modules(UNARR REQUIRED IMPORTED_TARGET libunarr)
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
# GTK's AT-SPI bridge, which the GTK backend starts itself after the first frame (libgtk-3-dev brings it).
pkg_check_modules(ATK_BRIDGE REQUIRED IMPORTED_TARGET atk-bridge-2.0)

find_library(GIF_LIBRARY gif REQUIRED)
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
add_library(Quarlo::gif UNKNOWN IMPORTED)
set_target_properties(Quarlo::gif PROPERTIES IMPORTED_LOCATION "${GIF_LIBRARY}"
                      INTERFACE_INCLUDE_DIRECTORIES "${GIF_INCLUDE_DIR}")

# The soname by which a library is opened at run time, for those the program opens only when first needed
# (platform/shared_library.h) instead of linking: read from the library this build compiles against, so
# the name follows the distribution's version (libjxl changes its soname with every release).
function(quarlo_soname variable library_name library_dirs)
  find_library(quarlo_soname_path_${library_name} NAMES ${library_name} HINTS ${library_dirs} REQUIRED)
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${quarlo_soname_path_${library_name}}"
                  OUTPUT_VARIABLE dynamic_section RESULT_VARIABLE failed)
  if(failed OR NOT dynamic_section MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "cannot read the soname of ${quarlo_soname_path_${library_name}}")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
quarlo_soname(QUARLO_HEIF_SONAME heif "${HEIF_LIBRARY_DIRS}")
quarlo_soname(QUARLO_JXL_SONAME jxl "${JXL_LIBRARY_DIRS}")
quarlo_soname(QUARLO_JXL_THREADS_SONAME jxl_threads "${JXL_LIBRARY_DIRS}")
