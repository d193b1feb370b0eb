# Installs the build into a fresh prefix, builds a tiny application against it once with
# find_package and once with pkg-config, and runs both.
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed")
endif()
foreach(header tavlo/AppScreen.h tavlo/AppPanel.h tavlo/AppLayout.h tavlo/AppLabel.h tavlo/shared/utils.h
               tavlo/value.h tavlo/canvas_items.h tavlo/holder_frame.h tavlo/widget_rules.h tavlo/gpio.h
               tavlo/board.h tavlo/board/simulated.h tavlo/board/chip_select.h tavlo/dht11.h)
  if(NOT EXISTS ${prefix}/include/${header})
    message(FATAL_ERROR "${header} was not installed")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${APP} -B ${WORK}/app -G Ninja -DCMAKE_PREFIX_PATH=${prefix}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the application against the installed copy failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/app RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the application against the installed copy failed")
endif()
execute_process(COMMAND ${WORK}/app/tiny_app OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "1024x600\\+0\\+0")
  message(FATAL_ERROR "the application failed: ${rc} ${out}")
endif()

# The same program through pkg-config.
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs AppScreen AppPanel AppLabel OUTPUT_VARIABLE flags
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know the installed modules")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND c++ -std=c++20 ${APP}/main.cpp -o ${WORK}/tiny_pc ${flags} -Wl,-rpath,${prefix}/lib
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building with pkg-config flags failed: ${flags}")
endif()
execute_process(COMMAND ${WORK}/tiny_pc OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "1024x600\\+0\\+0")
  message(FATAL_ERROR "the pkg-config build failed: ${rc} ${out}")
endif()
