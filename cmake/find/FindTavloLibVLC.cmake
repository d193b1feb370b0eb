# libVLC as tavlo::libvlc.
include(${CMAKE_CURRENT_LIST_DIR}/TavloFindShared.cmake)
tavlo_find_shared(TavloLibVLC tavlo::libvlc vlc/vlc.h vlc libvlc.so.5)
