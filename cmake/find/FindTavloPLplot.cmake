# PLplot's core library as tavlo::plplot. Its -dev package cannot sit beside the native
# one, so a cross build takes the :armhf runtime library (libplplot.so.17) with the
# architecture-free headers.
include(${CMAKE_CURRENT_LIST_DIR}/TavloFindShared.cmake)
tavlo_find_shared(TavloPLplot tavlo::plplot plplot/plplot.h plplot libplplot.so.17)
