# Tcl and Tk 8.6, found by path: the same lookup serves a native build, a cross build (the
# toolchain file sets the search roots) and an application that finds an installed copy.
#   tavlo::tcl  the headers the library's own headers include, and libtcl8.6, which their
#               inline reference counting calls
#   tavlo::tk   Tk and the Xlib it draws with (Render included, which Tk's text is drawn
#               through), for the sources that call Tk itself
include(FindPackageHandleStandardArgs)
find_path(TAVLO_TCL_INCLUDE_DIR tcl.h PATH_SUFFIXES tcl8.6)
find_path(TAVLO_TK_INCLUDE_DIR tk.h PATH_SUFFIXES tcl8.6)
find_library(TAVLO_TCL_LIBRARY NAMES tcl8.6)
find_library(TAVLO_TK_LIBRARY NAMES tk8.6)
find_package(X11 QUIET)
find_package_handle_standard_args(TavloTclTk
  REQUIRED_VARS TAVLO_TCL_LIBRARY TAVLO_TCL_INCLUDE_DIR TAVLO_TK_LIBRARY TAVLO_TK_INCLUDE_DIR X11_X11_LIB X11_Xrender_LIB)

if(TavloTclTk_FOUND AND NOT TARGET tavlo::tcl)
  add_library(tavlo::tcl SHARED IMPORTED)
  set_target_properties(tavlo::tcl PROPERTIES
    IMPORTED_LOCATION "${TAVLO_TCL_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${TAVLO_TCL_INCLUDE_DIR}")
  add_library(tavlo::tk SHARED IMPORTED)
  set_target_properties(tavlo::tk PROPERTIES
    IMPORTED_LOCATION "${TAVLO_TK_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${TAVLO_TK_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "tavlo::tcl;X11::X11;X11::Xrender")
endif()
