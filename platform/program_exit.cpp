/*
 * Ends the program by exception: prints the error, then throws its code.
 */
#include "platform/program_exit.h"

#include <cstdio>

namespace pagedit {

void RuntimeError(int code, const char* location) {
  std::fprintf(stderr, "Runtime error %d at %s.\n", code, location);
  throw ProgramExit{code};
}

}  // namespace pagedit
