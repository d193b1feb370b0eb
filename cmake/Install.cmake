# Install rules: libraries, headers (added per library), a CMake package and pkg-config files.
include(CMakePackageConfigHelpers)
get_property(exported GLOBAL PROPERTY TAVLO_EXPORTED_TARGETS)
install(TARGETS ${exported} tavlo_tcltk EXPORT tavloTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT tavloTargets NAMESPACE tavlo:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tavlo)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tavloConfig.cmake.in
  ${CMAKE_BINARY_DIR}/tavloConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tavlo)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/tavloConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/tavloConfig.cmake ${CMAKE_BINARY_DIR}/tavloConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tavlo)

# The pkg-config files find the prefix relative to themselves, so an installed copy can move.
file(RELATIVE_PATH TAVLO_PC_PREFIX_REL /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)

# One pkg-config file per exported library; each requires the runtime layers it uses.
foreach(lib ${exported})
  get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
  set(requires "")
  foreach(d ${deps})
    string(REPLACE "tavlo::" "" d "${d}")
    if(TARGET ${d} AND NOT d STREQUAL "tavlo_tcltk")
      get_target_property(type ${d} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND requires ${d})
      endif()
    endif()
  endforeach()
  list(JOIN requires " " TAVLO_PC_REQUIRES)
  set(TAVLO_PC_NAME ${lib})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tavlo.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${lib}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${lib}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
