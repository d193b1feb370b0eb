# Installs the build, moves the installed copy to another folder, checks that no installed
# CMake or pkg-config file names a path of this machine, then builds a small application
# against the moved copy once with find_package alone and once with pkg-config alone, and
# runs both. A cross build does the same with its toolchain, its pkg-config search path and
# its emulator.
#   BUILD SOURCE APP WORK LIBDIR DATADIR CXX   [TOOLCHAIN EMULATOR PC_LIBDIR: cross builds only]
file(REMOVE_RECURSE ${WORK})
set(installed ${WORK}/installed)
set(prefix ${WORK}/moved)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${installed} OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed")
endif()
file(COPY ${installed}/ DESTINATION ${prefix})
file(REMOVE_RECURSE ${installed})

foreach(header tavlo/AppScreen.h tavlo/AppPanel.h tavlo/AppLayout.h tavlo/AppLabel.h tavlo/shared/utils.h
               tavlo/value.h tavlo/canvas_items.h tavlo/holder_frame.h tavlo/widget_rules.h tavlo/gpio.h
               tavlo/board.h tavlo/board/simulated.h tavlo/board/chip_select.h tavlo/dht11.h)
  if(NOT EXISTS ${prefix}/include/${header})
    message(FATAL_ERROR "${header} was not installed")
  endif()
endforeach()

# The sanitizer suppressions an application's own runs use.
foreach(supp tsan.supp lsan.supp)
  if(NOT EXISTS ${prefix}/${DATADIR}/tavlo/${supp})
    message(FATAL_ERROR "${DATADIR}/tavlo/${supp} was not installed")
  endif()
endforeach()

# No absolute path of this machine: not the build or source tree, not the prefix installed
# to, not the system's library and include folders (a sysroot or another layout has others).
file(GLOB_RECURSE package_files ${prefix}/${LIBDIR}/cmake/*)
file(GLOB pc_files ${prefix}/${LIBDIR}/pkgconfig/*.pc)
if(NOT package_files OR NOT pc_files)
  message(FATAL_ERROR "no CMake package or pkg-config files were installed")
endif()
foreach(file ${package_files} ${pc_files})
  file(READ ${file} text)
  foreach(path ${BUILD} ${SOURCE} ${installed})
    string(FIND "${text}" "${path}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${file} names ${path}")
    endif()
  endforeach()
  if(text MATCHES "(/usr/(lib|include|local|share)[^ \"\n;]*)" OR text MATCHES "(/lib[0-9]*/[a-z0-9_]+-linux-gnu[a-z]*)"
     OR text MATCHES "[\"; ](/[A-Za-z][^ \"\n;]*)" OR text MATCHES "-[IL](/[^ \n]*)")
    message(FATAL_ERROR "${file} names the absolute path ${CMAKE_MATCH_1}")
  endif()
endforeach()

# The application, run natively or through the cross build's emulator.
function(run_app exe what)
  execute_process(COMMAND ${EMULATOR} ${exe} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^1024x600\\+0\\+0 30(\\.0)? Canvas\n$")
    message(FATAL_ERROR "the ${what} build of the application failed: ${rc}\n${out}${err}")
  endif()
endfunction()

# find_package alone.
set(toolchain "")
if(TOOLCHAIN)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${APP} -B ${WORK}/app -G Ninja -DCMAKE_PREFIX_PATH=${prefix} ${toolchain}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the application against the installed copy failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/app RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the application against the installed copy failed")
endif()
run_app(${WORK}/app/tiny_app find_package)

# pkg-config alone, with the line the README gives.
set(modules AppScreen AppPanel AppLabel AppTrackBar)
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
if(PC_LIBDIR)
  set(ENV{PKG_CONFIG_LIBDIR} ${PC_LIBDIR})
else()
  # Every installed file resolves, not only those the application names. (A cross build's
  # search path lacks PLplot's file: its -dev package has no armhf copy beside the native one.)
  foreach(pc ${pc_files})
    get_filename_component(name ${pc} NAME_WE)
    list(APPEND modules_all ${name})
  endforeach()
  execute_process(COMMAND pkg-config --exists --print-errors ${modules_all} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "an installed pkg-config file does not resolve: ${err}")
  endif()
endif()
execute_process(COMMAND pkg-config --cflags --libs ${modules} OUTPUT_VARIABLE flags ERROR_VARIABLE err
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know the installed modules: ${err}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND ${CXX} -std=c++20 ${APP}/main.cpp -o ${WORK}/tiny_pc ${flags} -Wl,-rpath,${prefix}/${LIBDIR}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building with pkg-config flags failed: ${flags}")
endif()
run_app(${WORK}/tiny_pc pkg-config)
