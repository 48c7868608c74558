# cmake -DPROGRAM=kavo -DSCRIPT=screenshots.txt -DOUT=folder -P take_screenshots.cmake
# Plays the script headless on a fresh data root inside OUT, so its screenshot lines write there;
# the run's output goes to OUT/run.log and is shown when the run fails.
file(REMOVE_RECURSE ${OUT}/run)
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${PROGRAM} --headless --seed 1 --data-root ${OUT}/run --script ${SCRIPT}
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE log
  ERROR_VARIABLE log
  TIMEOUT 300)
file(WRITE ${OUT}/run.log "${log}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The screenshot script ${SCRIPT} failed (${rc}):\n${log}")
endif()
