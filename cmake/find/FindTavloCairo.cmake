# Cairo as tavlo::cairo: the chart renderer hands PLplot a cairo page of its own pixels.
include(${CMAKE_CURRENT_LIST_DIR}/TavloFindShared.cmake)
tavlo_find_shared(TavloCairo tavlo::cairo cairo/cairo.h cairo libcairo.so.2)
