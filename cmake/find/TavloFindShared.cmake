# tavlo_find_shared(PACKAGE TARGET HEADER NAMES...): one outside shared library found by
# path as the imported target TARGET, so native builds, cross builds (the toolchain file sets
# the search roots) and applications using an installed copy find it the same way. The
# library is required; its header only with COMPONENTS headers, which the build asks for:
# an application linking an installed copy needs the library alone.
include(FindPackageHandleStandardArgs)
macro(tavlo_find_shared package target header)
  string(TOUPPER ${package} _tavlo_var)
  find_library(${_tavlo_var}_LIBRARY NAMES ${ARGN})
  find_path(${_tavlo_var}_INCLUDE_DIR ${header})
  set(${package}_headers_FOUND FALSE)
  if(${_tavlo_var}_INCLUDE_DIR)
    set(${package}_headers_FOUND TRUE)
  endif()
  find_package_handle_standard_args(${package} REQUIRED_VARS ${_tavlo_var}_LIBRARY HANDLE_COMPONENTS)
  if(${package}_FOUND AND NOT TARGET ${target})
    add_library(${target} SHARED IMPORTED)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${${_tavlo_var}_LIBRARY}")
    if(${_tavlo_var}_INCLUDE_DIR)
      set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${${_tavlo_var}_INCLUDE_DIR}")
    endif()
  endif()
endmacro()
