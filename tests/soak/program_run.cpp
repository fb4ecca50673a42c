/*
 * Starts pagedit in a forked child, polls it about every 2 ms until it ends or runs out of time,
 * and turns its wait status into an Ending that EndingText words for messages. Signals and the
 * WhileRunning callback are served from that same loop, so a slow callback delays both the signals
 * and the deadline check.
 */
#include "tests/soak/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace pagedit::soak {

Ending RunProgram(const ProgramRun& run) {
  std::vector<char*> arguments;
  std::string name = "pagedit";
  arguments.push_back(name.data());
  // execv takes writable char pointers and run is const, so these copies own the bytes and must
  // outlive the fork.
  std::vector<std::string> words = run.Arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  std::vector<std::string> environment = run.Environment;
  const pid_t child = fork();
  if (child == 0) {
    // Opened before the chdir, so a relative ErrorFile counts from the caller's folder. A failed
    // set-up ends as exit code 126, a failed execv as 127.
    const int error_file = open(run.ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = open("/dev/null", O_RDWR);
    if (error_file < 0 || nothing < 0 || chdir(run.Folder.c_str()) != 0) _exit(126);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(error_file, 2);
    // The endings start from the signals' default actions whoever started the soak (a shell
    // starts a background job with SIGINT ignored, and the editor keeps what it was given).
    for (const int ending : {SIGINT, SIGTERM, SIGHUP}) signal(ending, SIG_DFL);
    // An ignored signal stays ignored across execv, which is how the program inherits it.
    if (run.IgnoreHangUp) signal(SIGHUP, SIG_IGN);
    for (std::string& variable : environment) putenv(variable.data());
    execv(run.Program.c_str(), arguments.data());
    _exit(127);
  }
  Ending ending;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.TimeoutSeconds);
  int status = 0;
  // The maximum means that no signal is due yet. With {SIGHUP, SIGTERM}, the first goes out in the
  // poll that finds the file, the second at least 300 ms later.
  auto next_signal = std::chrono::steady_clock::time_point::max();
  while (waitpid(child, &status, WNOHANG) == 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now > deadline) {
      kill(child, SIGKILL);
      // Reaps the killed child; Code and Signalled keep their defaults, so callers look at
      // TimedOut first.
      waitpid(child, &status, 0);
      ending.TimedOut = true;
      return ending;
    }
    if (ending.SignalsSent < run.Signals.size() && next_signal == decltype(next_signal)::max() &&
        std::filesystem::exists(run.SignalWhenFound))
      next_signal = now;
    if (ending.SignalsSent < run.Signals.size() && now >= next_signal) {
      kill(child, run.Signals[ending.SignalsSent++]);
      next_signal = now + std::chrono::milliseconds(300);
    }
    if (run.WhileRunning) run.WhileRunning();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ending.Signalled = WIFSIGNALED(status);
  ending.Code = ending.Signalled ? WTERMSIG(status) : WEXITSTATUS(status);
  return ending;
}

std::string EndingText(const Ending& ending, int timeout_seconds) {
  if (ending.TimedOut) return "no end within " + std::to_string(timeout_seconds) + " s";
  return (ending.Signalled ? "signal " : "exit code ") + std::to_string(ending.Code);
}

}  // namespace pagedit::soak
