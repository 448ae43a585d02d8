# "cpack -G DEB" builds a Debian package of everything the install rules list, installed below /usr. Its
# library dependencies come from dpkg-shlibdeps; the packages named here are what the program needs at run
# time beyond them: the libraries it opens only when first needed (so dpkg-shlibdeps cannot see them):
# libcurl to send usage statistics, libheif and libjxl for their formats; the MIME database for its desktop
# entries, and the fonts it draws with.
set(CPACK_PACKAGE_NAME quarloview)
set(CPACK_PACKAGE_VENDOR "QuarloUtility")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fast viewer for pictures, folders and comic book archives")
set(CPACK_PACKAGE_CONTACT "QuarloView developers <quarloview@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The package that holds the library this build compiled against (its name carries the soname's version).
function(quarlo_package_of variable library_path)
  get_filename_component(real "${library_path}" REALPATH)
  execute_process(COMMAND dpkg-query -S "${real}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT owner MATCHES "^([^:,]+)")
    message(FATAL_ERROR "no Debian package holds ${real}")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
set(opened_when_needed "libcurl4")
find_program(DPKG_QUERY dpkg-query)
if(DPKG_QUERY)
  foreach(library heif jxl jxl_threads)
    quarlo_package_of(package "${quarlo_soname_path_${library}}")
    list(APPEND opened_when_needed "${package}")
  endforeach()
endif()
list(REMOVE_DUPLICATES opened_when_needed)
list(JOIN opened_when_needed ", " opened_when_needed)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${opened_when_needed}, shared-mime-info, hicolor-icon-theme, fonts-dejavu-core, \
fonts-nanum, fonts-material-design-icons-iconfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils")
include(CPack)
