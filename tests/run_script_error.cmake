# A script whose bad line holds terminal commands (a title change, a screen clear) is refused
# in one line on standard error that shows them escaped, so they never act on the terminal.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(ASCII 27 escape)
string(ASCII 7 bell)
file(WRITE ${WORK}/bad.script "mouse 1 2\n${escape}]0;owned${bell}${escape}[2J 1\n")
execute_process(COMMAND ${PAGEDIT} --script bad.script
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code ERROR_VARIABLE errors TIMEOUT 60)
set(expected "bad.script:2: unknown command '\\e]0;owned\\x07\\e[2J'\n")
if(NOT code EQUAL 64 OR NOT errors STREQUAL expected)
  message(FATAL_ERROR "exit code ${code}, standard error '${errors}', expected 64 and '${expected}'")
endif()
