# Runs a script of two runs in a fresh scratch directory: the lines up to "# then: OPTIONS" as
# one run, the rest as a second run with OPTIONS. Header lines set the first run's options
# ("# options: ..."), exit codes ("# exit-code: N", "# then-exit-code: N", 0 unless given) and
# what standard error must match ("# stderr: REGEX", "# then-stderr: REGEX"), how many kept
# pages a folder holds after both ("# kept-pages: DIR N"), and the folder of the scratch directory
# the second run starts in ("# then-in: DIR", made for it). XDG_STATE_HOME is a folder of the
# scratch directory, so that no run sees the user's own kept pages.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${SCRIPT} text)
string(FIND "${text}" "\n# then:" split)
if(split EQUAL -1)
  message(FATAL_ERROR "${SCRIPT}: no '# then:' line")
endif()
string(SUBSTRING "${text}" 0 ${split} first)
math(EXPR rest_start "${split} + 1")
string(SUBSTRING "${text}" ${rest_start} -1 second)
string(REGEX MATCH "^# then:([^\n]*)" then_line "${second}")
separate_arguments(then_options UNIX_COMMAND "${CMAKE_MATCH_1}")
file(WRITE ${WORK}/first.script "${first}\n")
file(WRITE ${WORK}/second.script "${second}")

function(header name default result)
  set(value "${default}")
  if("${text}" MATCHES "\n# ${name}: ([^\n]*)")
    set(value "${CMAKE_MATCH_1}")
  endif()
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

function(run script options expected_code stderr_pattern folder)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_STATE_HOME=${WORK}/state ${PAGEDIT} --script ${script} ${options}
    WORKING_DIRECTORY ${folder} RESULT_VARIABLE code ERROR_VARIABLE errors TIMEOUT 60)
  string(STRIP "${errors}" errors)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${script}: exit code ${code}, expected ${expected_code}; standard error: ${errors}")
  endif()
  if(NOT "${errors}" MATCHES "${stderr_pattern}")
    message(FATAL_ERROR "${script}: standard error '${errors}' does not match '${stderr_pattern}'")
  endif()
endfunction()

header(options "" first_options)
separate_arguments(first_options UNIX_COMMAND "${first_options}")
header(exit-code 0 first_code)
header(stderr "" first_stderr)
header(then-exit-code 0 second_code)
header(then-stderr "" second_stderr)
header(then-in . second_folder)
file(MAKE_DIRECTORY ${WORK}/${second_folder})
run(${WORK}/first.script "${first_options}" ${first_code} "${first_stderr}" ${WORK})
run(${WORK}/second.script "${then_options}" ${second_code} "${second_stderr}" ${WORK}/${second_folder})

if("${text}" MATCHES "\n# kept-pages: ([^ \n]+) ([0-9]+)")
  set(folder "${CMAKE_MATCH_1}")
  set(expected_pages "${CMAKE_MATCH_2}")
  file(GLOB pages "${WORK}/${folder}/pagedit-*.vrn")
  list(LENGTH pages count)
  if(NOT count EQUAL expected_pages)
    message(FATAL_ERROR "${folder} holds ${count} kept pages, expected ${expected_pages}: ${pages}")
  endif()
endif()
