# Runs the showcase with small --exit-after times, each a few times; a run that has not
# ended well after its time is killed and fails the test, so the test itself never hangs.
# The times straddle the 300 ms at which the showcase starts its knob's hand.
if(EMULATOR)
  set(repeats 1)
  set(limit 120)
else()
  set(repeats 3)
  set(limit 30)
endif()
set(failures "")
foreach(round RANGE 1 ${repeats})
  foreach(ms 1 100 200 290 310)
    execute_process(COMMAND ${EMULATOR} ${DEMO} --exit-after ${ms}
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT ${limit})
    if(NOT result STREQUAL "0")
      list(APPEND failures "--exit-after ${ms} (round ${round}): ${result} ${errors}")
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n" shown)
  message(FATAL_ERROR "the showcase did not end as asked:\n${shown}")
endif()
