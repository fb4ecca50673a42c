# The language and the compiler flags of every build of pagedit: the desktop program
# (CMakeLists.txt), the browser version (web/) and the fuzz targets (fuzz/). Included once at
# the top of each; the sources of each layer are in pagedit_sources.cmake.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Warnings are errors, in every build. With SANITIZE ON, AddressSanitizer and
# UndefinedBehaviorSanitizer, stopping at the first fault; with COVERAGE ON, gcov's counters
# (tools/coverage.sh). Set for the whole directory, so every target of the build has them.
function(pagedit_compile_flags)
  cmake_parse_arguments(FLAGS "" "SANITIZE;COVERAGE" "" ${ARGN})
  add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)
  if(FLAGS_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
  if(FLAGS_COVERAGE)
    add_compile_options(--coverage)
    add_link_options(--coverage)
  endif()
endfunction()
