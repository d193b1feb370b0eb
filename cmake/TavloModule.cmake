# tavlo_add_library(NAME SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...] [INCLUDE dir])
# A shared library of the library's own: headers under INCLUDE (default ./include) are
# public and installed under include/, the library is exported as tavlo::NAME.
function(tavlo_add_library name)
  cmake_parse_arguments(A "" "INCLUDE" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT A_INCLUDE)
    set(A_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  add_library(${name} SHARED ${A_SOURCES})
  add_library(tavlo::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${A_INCLUDE}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  set_property(GLOBAL APPEND PROPERTY TAVLO_EXPORTED_TARGETS ${name})
  if(EXISTS ${A_INCLUDE})
    install(DIRECTORY ${A_INCLUDE}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endif()
endfunction()

# tavlo_add_module(NAME SOURCES ... DEPS ...): one deliverable. It links the library's
# runtime layers only, never another deliverable.
function(tavlo_add_module name)
  cmake_parse_arguments(A "" "INCLUDE" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT A_INCLUDE)
    set(A_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  tavlo_add_library(${name} SOURCES ${A_SOURCES} PUBLIC_DEPS ${A_DEPS} PRIVATE_DEPS ${A_PRIVATE_DEPS} INCLUDE ${A_INCLUDE})
  set_property(GLOBAL APPEND PROPERTY TAVLO_MODULES ${name})
endfunction()

# tavlo_add_generated_module(NAME TEMPLATE dir/Base DESCRIPTION line... DEPS ...): one
# deliverable of a family built from one implementation. dir/Base.h.in and dir/Base.cpp.in
# become the module's own header <tavlo/NAME.h> and source, with @CLASS@ (the class and
# module name), @NAMESPACE@ (its own helpers' namespace, app_ky002_sensor) and @DESCRIPTION@
# (the header's opening comment, one line per DESCRIPTION argument) filled in.
function(tavlo_add_generated_module name)
  cmake_parse_arguments(A "" "TEMPLATE" "DESCRIPTION;DEPS" ${ARGN})
  set(CLASS ${name})
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" NAMESPACE ${name})
  string(TOLOWER ${NAMESPACE} NAMESPACE)
  list(JOIN A_DESCRIPTION "\n// " DESCRIPTION)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${name})
  configure_file(${A_TEMPLATE}.h.in ${out}/include/tavlo/${name}.h @ONLY)
  configure_file(${A_TEMPLATE}.cpp.in ${out}/${name}.cpp @ONLY)
  tavlo_add_module(${name} SOURCES ${out}/${name}.cpp DEPS ${A_DEPS} INCLUDE ${out}/include)
endfunction()
