// pagedit run as a process of its own: standard input and output on /dev/null, standard error
// in a file, and the wall clock as a last guard against a run that hangs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pagedit::soak {

struct ProgramRun {
  std::filesystem::path Program, Folder, ErrorFile;
  std::vector<std::string> Arguments;
  int TimeoutSeconds = 30;
  // When set, the signal is sent once this file exists.
  std::filesystem::path SignalWhenFound;
  int Signal = 0;
};

struct Ending {
  bool TimedOut = false, Signalled = false, SignalSent = false;
  int Code = 0;  // the exit code, or the signal that ended it
};

Ending RunProgram(const ProgramRun& run);

// How the ending reads in a failure message: "exit code 0", "signal 9", "no end within 30 s".
std::string EndingText(const Ending& ending, int timeout_seconds);

}  // namespace pagedit::soak
