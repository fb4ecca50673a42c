// pagedit run as a process of its own: standard input and output on /dev/null, standard error
// in a file, and the wall clock as a last guard against a run that hangs.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pagedit::soak {

struct ProgramRun {
  std::filesystem::path Program, Folder, ErrorFile;
  std::vector<std::string> Arguments;
  int TimeoutSeconds = 30;
  // The signals are sent once this file exists, a moment apart, while the program runs.
  std::filesystem::path SignalWhenFound;
  std::vector<int> Signals;
  bool IgnoreHangUp = false;             // as nohup starts it
  std::vector<std::string> Environment;  // NAME=VALUE, on top of this process's own
  // Called every few milliseconds while the program runs: other programs' turns.
  std::function<void()> WhileRunning;
};

struct Ending {
  bool TimedOut = false, Signalled = false;
  std::size_t SignalsSent = 0;
  int Code = 0;  // the exit code, or the signal that ended it
};

Ending RunProgram(const ProgramRun& run);

// How the ending reads in a failure message: "exit code 0", "signal 9", "no end within 30 s".
std::string EndingText(const Ending& ending, int timeout_seconds);

}  // namespace pagedit::soak
