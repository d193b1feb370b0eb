# Install rules: libraries, headers (added per library), a CMake package and pkg-config files.
# Neither holds a path of this machine: the CMake package finds the outside libraries again
# with the find modules installed beside it, the pkg-config files name Debian's own.
include(CMakePackageConfigHelpers)
get_property(exported GLOBAL PROPERTY TAVLO_EXPORTED_TARGETS)
install(TARGETS ${exported} EXPORT tavloTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT tavloTargets NAMESPACE tavlo:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tavlo)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tavloConfig.cmake.in
  ${CMAKE_BINARY_DIR}/tavloConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tavlo)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/tavloConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/tavloConfig.cmake ${CMAKE_BINARY_DIR}/tavloConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tavlo)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/find/ DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tavlo/find)

# The pkg-config files find the prefix relative to themselves, so an installed copy can move.
file(RELATIVE_PATH TAVLO_PC_PREFIX_REL /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)

# The pkg-config names of the outside libraries the targets link.
set(pc_of_nlohmann_json::nlohmann_json nlohmann_json)
set(pc_of_tavlo::tcl tcl8.6)
set(pc_of_tavlo::tk tk8.6)
set(pc_of_tavlo::plplot plplot)
set(pc_of_tavlo::cairo cairo)
set(pc_of_tavlo::libvlc libvlc)

# The pkg-config names for a list of link items: the library's own, and the outside ones
# above; anything else (Threads, the C library's parts, private helper paths) has none.
function(tavlo_pc_names out)
  set(names "")
  foreach(d ${ARGN})
    if(DEFINED pc_of_${d})
      list(APPEND names ${pc_of_${d}})
    elseif(d IN_LIST exported)
      list(APPEND names ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(JOIN names " " names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# One pkg-config file per exported library. Requires: what its headers and its interface
# need (Tcl's reference counting is inline in the Tk layer's headers, so tcl8.6 is among
# them); Requires.private: what only its own code links.
foreach(lib ${exported})
  get_target_property(public ${lib} INTERFACE_LINK_LIBRARIES)
  get_target_property(all ${lib} LINK_LIBRARIES)
  if(NOT public)
    set(public "")
  endif()
  if(NOT all)
    set(all "")
  endif()
  set(private ${all})
  list(REMOVE_ITEM private ${public})
  tavlo_pc_names(TAVLO_PC_REQUIRES ${public})
  tavlo_pc_names(TAVLO_PC_REQUIRES_PRIVATE ${private})
  set(TAVLO_PC_NAME ${lib})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tavlo.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${lib}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${lib}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# The sanitizer suppressions for the outside libraries (fontconfig's caches, pango's and
# glib's locking, Tcl's and Tk's per-thread state), the same files the suite runs with, for
# an application's own sanitizer runs.
install(FILES ${CMAKE_SOURCE_DIR}/scripts/tsan.supp ${CMAKE_SOURCE_DIR}/scripts/lsan.supp
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tavlo)
