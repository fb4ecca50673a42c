# Runs one scenario script in a fresh scratch directory. A script expects exit code 0 unless a
# line "# exit-code: N" says otherwise; one that hangs fails after a minute.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(expected 0)
file(STRINGS ${SCRIPT} exit_lines REGEX "^# exit-code: [0-9]+$")
if(exit_lines)
  string(REGEX REPLACE "^# exit-code: ([0-9]+)$" "\\1" expected "${exit_lines}")
endif()
execute_process(COMMAND ${PAGEDIT} --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL expected)
  message(FATAL_ERROR "${SCRIPT}: exit code ${result}, expected ${expected}")
endif()
