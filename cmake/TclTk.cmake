# Tcl/Tk 8.6 found by path: Debian ships no tcl.pc for foreign architectures, so the
# same lookup serves native and cross builds (the toolchain file sets the search roots).
find_path(TCL_INCLUDE_DIR tcl.h PATHS /usr/include/tcl8.6 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(TK_INCLUDE_DIR tk.h PATHS /usr/include/tcl8.6 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_library(TCL_LIB NAMES tcl8.6 REQUIRED)
find_library(TK_LIB NAMES tk8.6 REQUIRED)
find_package(X11 REQUIRED)

add_library(tavlo_tcltk INTERFACE)
target_include_directories(tavlo_tcltk SYSTEM INTERFACE ${TCL_INCLUDE_DIR} ${TK_INCLUDE_DIR} ${X11_INCLUDE_DIR})
target_link_libraries(tavlo_tcltk INTERFACE ${TK_LIB} ${TCL_LIB} ${X11_LIBRARIES})
