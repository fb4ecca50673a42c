// pagedit_soak: random editing sessions in script mode, each in a folder of odd files. A
// session passes when it ends by itself with an expected exit code, writes nothing to standard
// error (no sanitizer report, no run-time error) and leaves every file as it was or as a
// complete save. A failing session keeps its folder and script and says how to replay it.
//
//   pagedit_soak --pagedit PROGRAM --work DIR [--sessions N] [--first-seed S] [--timeout SECONDS]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/soak/folder_check.h"
#include "tests/soak/odd_files.h"
#include "tests/soak/session_script.h"

namespace fs = std::filesystem;
using namespace pagedit::soak;

namespace {

struct Options {
  fs::path Program, Work;
  long long Sessions = 10, FirstSeed = 1;
  int TimeoutSeconds = 30;
};

struct Ending {
  bool TimedOut = false, Signalled = false;
  int Code = 0;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int index = 1; index + 1 < argc; index += 2) {
    const std::string_view name = argv[index];
    const char* value = argv[index + 1];
    if (name == "--pagedit") options.Program = fs::absolute(value);
    else if (name == "--work") options.Work = fs::absolute(value);
    else if (name == "--sessions") options.Sessions = std::atoll(value);
    else if (name == "--first-seed") options.FirstSeed = std::atoll(value);
    else if (name == "--timeout") options.TimeoutSeconds = std::atoi(value);
    else return false;
  }
  return argc % 2 == 1 && !options.Program.empty() && !options.Work.empty() && options.Sessions > 0;
}

// The editor runs in the folder with standard error kept in a file; the wall clock stops a
// session that hangs where the script's own 60-virtual-second rule cannot see it.
Ending RunEditor(const Options& options, const fs::path& session) {
  const pid_t child = fork();
  if (child == 0) {
    const int error_file = open((session / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = open("/dev/null", O_RDWR);
    if (error_file < 0 || nothing < 0 || chdir((session / "files").c_str()) != 0) _exit(126);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(error_file, 2);
    execl(options.Program.c_str(), "pagedit", "--script", "../session.script", static_cast<char*>(nullptr));
    _exit(127);
  }
  Ending ending;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.TimeoutSeconds);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ending.TimedOut = true;
      return ending;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ending.Signalled = WIFSIGNALED(status);
  ending.Code = ending.Signalled ? WTERMSIG(status) : WEXITSTATUS(status);
  return ending;
}

std::string FirstLines(const fs::path& file, int count) {
  std::ifstream input(file);
  std::string lines, line;
  while (count-- > 0 && std::getline(input, line)) lines += "\n    " + line;
  return lines;
}

std::vector<std::string> SessionFaults(const Options& options, long long seed, const fs::path& session) {
  fs::remove_all(session);
  fs::create_directories(session / "files");
  fs::create_directories(session / "scratch");
  SoakRandom random(static_cast<std::uint64_t>(seed));
  WriteOddFiles(session / "files", random);
  const SessionScript script = WriteSessionScript(random);
  std::ofstream(session / "session.script") << script.Text;
  const FolderSnapshot before = TakeSnapshot(session / "files");

  const Ending ending = RunEditor(options, session);
  std::vector<std::string> faults;
  if (ending.TimedOut) faults.push_back("did not end within " + std::to_string(options.TimeoutSeconds) + " s");
  else if (ending.Signalled) faults.push_back("ended by signal " + std::to_string(ending.Code));
  else if (ending.Code != 0 && !(ending.Code == 255 && script.SendsBreak))
    faults.push_back("exit code " + std::to_string(ending.Code));
  if (fs::file_size(session / "stderr.txt") > 0)
    faults.push_back("wrote to standard error:" + FirstLines(session / "stderr.txt", 8));
  for (std::string& fault : FolderFaults(before, session / "files", session / "scratch")) faults.push_back(fault);
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs("usage: pagedit_soak --pagedit PROGRAM --work DIR [--sessions N] [--first-seed S] [--timeout SECONDS]\n",
                stderr);
    return 64;
  }
  long long failed = 0;
  for (long long seed = options.FirstSeed; seed < options.FirstSeed + options.Sessions; ++seed) {
    const fs::path session = options.Work / ("session-" + std::to_string(seed));
    const std::vector<std::string> faults = SessionFaults(options, seed, session);
    if (faults.empty()) {
      fs::remove_all(session);
      continue;
    }
    ++failed;
    std::printf("seed %lld failed: %s\n", seed, (session / "session.script").c_str());
    for (const std::string& fault : faults) std::printf("  %s\n", fault.c_str());
    // The folder as the session found it, beside the one it left, to run the script again by hand.
    SoakRandom random(static_cast<std::uint64_t>(seed));
    fs::create_directories(session / "files-given");
    WriteOddFiles(session / "files-given", random);
    std::printf("  replay: ./soak.sh 1 %lld, or in a copy of %s: %s --script ../session.script\n", seed,
                (session / "files-given").c_str(), options.Program.c_str());
    std::fflush(stdout);
  }
  std::printf("%lld sessions from seed %lld: %lld failed\n", options.Sessions, options.FirstSeed, failed);
  return failed == 0 ? 0 : 1;
}
