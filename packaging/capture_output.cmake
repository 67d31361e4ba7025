# Runs PROGRAM with ARGS and writes what it prints to OUTPUT; fails the build when it fails.
# usage: cmake -DPROGRAM=... -DARGS=... -DOUTPUT=... -P capture_output.cmake
execute_process(COMMAND ${PROGRAM} ${ARGS} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} ${ARGS} failed: ${status}")
endif()
