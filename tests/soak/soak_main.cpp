// pagedit_soak: random editing sessions, each in a folder of odd files, held to these checks:
//   files     the session runs as a process, ends by itself with an expected exit code, writes
//             nothing to standard error and leaves every file as it was or as a complete save;
//             run again under strace and killed at a random system call (killed_run.h), it
//             leaves every file so too, and a kept folder that --recover reads without fault;
//   saved     run in this process: whenever the page shows unmodified, it is its named file
//             reloaded onto a NEW page, with the colours of that save or load; at the end the
//             session's copy of the page, which kept pages are written from, is the screen;
//   history   run in this process: undo as far as the history goes, then redo as far as it
//             goes, gives back the page exactly (now and then, and at the end); an undo
//             given while the NAME: field is open is never done;
//   endings   run as a process ended by Esc, Ctrl+Break, SIGTERM, SIGHUP, SIGINT, or SIGHUP
//             under nohup (lived through) and then SIGTERM, by seed:
//             unsaved changes are kept and --recover opens them exactly, a page with nothing
//             unsaved is not kept, and the kept folder holds nothing else new, the user's
//             files in it untouched; in some sessions a second pagedit recovers the first's
//             kept page while the first runs, and keeps a copy of its own.
// The sessions of saved and endings are acted on from outside now and then (outside_acts.h): the
// run in this process does the acts, and the run as a process takes the same acts at the same
// points of its script.
// Half of the sessions start with a page opened as `pagedit PAGE` opens it (one of the odd
// files, a good saved page or a name that is not there), chosen by chances of their own, so
// that a seed's folder and script are the same with or without it.
// A failing session keeps its folder and script and says how to replay it.
//
//   pagedit_soak --pagedit PROGRAM --work DIR [--sessions N] [--first-seed S] [--timeout SECONDS]
//                [--checks files,saved,history,endings]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/soak/folder_check.h"
#include "tests/soak/killed_run.h"
#include "tests/soak/odd_files.h"
#include "tests/soak/page_model.h"
#include "tests/soak/program_run.h"
#include "tests/soak/session_endings.h"
#include "tests/soak/session_script.h"

namespace fs = std::filesystem;
using namespace pagedit::soak;

namespace {

struct Options {
  fs::path Program, Work;
  fs::path Tracer;  // strace, for the kills at a random system call; empty: none can be made
  long long Sessions = 10, FirstSeed = 1;
  int TimeoutSeconds = 30;
  std::string Checks = "files,saved,history,endings";
  bool Runs(std::string_view check) const {
    std::string listed = ",", wanted = ",";
    listed += Checks;
    listed += ',';
    wanted += check;
    wanted += ',';
    return listed.find(wanted) != std::string::npos;
  }
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int index = 1; index + 1 < argc; index += 2) {
    const std::string_view name = argv[index];
    const char* value = argv[index + 1];
    if (name == "--pagedit")
      options.Program = fs::absolute(value);
    else if (name == "--work")
      options.Work = fs::absolute(value);
    else if (name == "--sessions")
      options.Sessions = std::atoll(value);
    else if (name == "--first-seed")
      options.FirstSeed = std::atoll(value);
    else if (name == "--timeout")
      options.TimeoutSeconds = std::atoi(value);
    else if (name == "--checks")
      options.Checks = value;
    else
      return false;
  }
  return argc % 2 == 1 && !options.Program.empty() && !options.Work.empty() && options.Sessions > 0;
}

std::string FirstLines(const fs::path& file, int count) {
  std::ifstream input(file);
  std::string lines, line;
  while (count-- > 0 && std::getline(input, line)) lines += "\n    " + line;
  return lines;
}

// The folder a session starts in, and the page it opens there (empty: none).
std::string WriteSessionFolder(const fs::path& folder, long long seed, SoakRandom& random) {
  fs::create_directories(folder);
  WriteOddFiles(folder, random);
  SoakRandom opening(static_cast<std::uint64_t>(seed) ^ 0x09E4ED);
  return WritePageToOpen(folder, opening);
}

// The session's own script with its folder, for the run as a process.
std::vector<std::string> FileFaults(const Options& options, long long seed,
                                    const fs::path& session) {
  fs::create_directories(session / "scratch");
  SoakRandom random(static_cast<std::uint64_t>(seed));
  const std::string opened = WriteSessionFolder(session / "files", seed, random);
  const SessionScript script = WriteSessionScript(random);
  std::ofstream(session / "session.script") << script.Text;
  const FolderSnapshot before = TakeSnapshot(session / "files");
  // The same session again, killed at a random system call, in a copy of the same folder.
  if (!options.Tracer.empty())
    fs::copy(session / "files", session / "files-killed", fs::copy_options::recursive);

  ProgramRun run;
  run.Program = options.Program;
  run.Folder = session / "files";
  run.ErrorFile = session / "stderr.txt";
  run.Arguments = {"--script", "../session.script"};
  if (!opened.empty()) run.Arguments.push_back(opened);
  run.TimeoutSeconds = options.TimeoutSeconds;
  const Ending ending = RunProgram(run);
  std::vector<std::string> faults;
  if (ending.TimedOut)
    faults.push_back("did not end within " + std::to_string(options.TimeoutSeconds) + " s");
  else if (ending.Signalled)
    faults.push_back("ended by signal " + std::to_string(ending.Code));
  else if (ending.Code != 0 && !(ending.Code == 255 && script.SendsBreak))
    faults.push_back("exit code " + std::to_string(ending.Code));
  if (fs::file_size(session / "stderr.txt") > 0)
    faults.push_back("wrote to standard error:" + FirstLines(session / "stderr.txt", 8));
  for (std::string& fault : FolderFaults(before, session / "files", session / "scratch"))
    faults.push_back(fault);
  if (options.Tracer.empty()) return faults;
  const KilledRun killed{.Program = options.Program,
                         .Tracer = options.Tracer,
                         .Session = session,
                         .Folder = session / "files-killed",
                         .Script = "../session.script",
                         .OpenedPage = opened,
                         .SendsBreak = script.SendsBreak,
                         .TimeoutSeconds = options.TimeoutSeconds};
  for (std::string& fault : KilledRunFaults(killed, static_cast<std::uint64_t>(seed)))
    faults.push_back(fault);
  return faults;
}

// The same folder with a settled script: the checks in this process, then the endings, whose
// page is the one a run of the script without the history's tries leaves.
std::vector<std::string> InvariantFaults(const Options& options, long long seed,
                                         const fs::path& session) {
  SoakRandom random(static_cast<std::uint64_t>(seed));
  const std::string opened = WriteSessionFolder(session / "given", seed, random);
  const SessionScript settled = WriteSessionScript(random, SessionEnd::Settled);
  const std::string& script = settled.Text;
  std::ofstream(session / "settled.script") << script;
  const ModelOptions checks{.CheckSaved = options.Runs("saved"),
                            .CheckHistory = options.Runs("history"),
                            .Seed = static_cast<std::uint64_t>(seed),
                            .ProgramDirectory = options.Program.parent_path().string(),
                            .OpenedPage = opened,
                            .Acts = settled.Acts};
  const auto model_run = [&](const char* folder, const std::string& text,
                             const ModelOptions& model) {
    fs::remove_all(session / folder);
    fs::copy(session / "given", session / folder, fs::copy_options::recursive);
    return RunModelSession(text, session / folder, model);
  };
  std::vector<std::string> faults;
  if (checks.CheckSaved || checks.CheckHistory)
    faults = model_run("files-checked", script, checks).Faults;
  if (!options.Runs("endings")) return faults;
  // Its state at the end, to tell the process's run from this one if they went different ways.
  const std::string state_line = "state " + (session / "model-ready.json").string() + "\n";
  const std::string ended = script + SecondSessionLines(static_cast<std::uint64_t>(seed));
  ModelEnd expected = model_run(
      "files-model", ended + state_line,
      {.ProgramDirectory = checks.ProgramDirectory, .OpenedPage = opened, .Acts = settled.Acts});
  for (std::string& fault : expected.Faults) faults.push_back("endings: " + fault);
  if (!expected.Faults.empty()) return faults;
  const EndingRun ending{.Program = options.Program,
                         .Session = session,
                         .Script = ended,
                         .OpenedPage = opened,
                         .Expected = std::move(expected),
                         .TimeoutSeconds = options.TimeoutSeconds};
  for (std::string& fault : EndingFaults(ending, static_cast<std::uint64_t>(seed)))
    faults.push_back("endings: " + fault);
  return faults;
}

std::vector<std::string> SessionFaults(const Options& options, long long seed,
                                       const fs::path& session) {
  fs::remove_all(session);
  std::vector<std::string> faults;
  if (options.Runs("files"))
    for (std::string& fault : FileFaults(options, seed, session))
      faults.push_back("files: " + fault);
  if (options.Runs("saved") || options.Runs("history") || options.Runs("endings"))
    for (std::string& fault : InvariantFaults(options, seed, session)) faults.push_back(fault);
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(
        "usage: pagedit_soak --pagedit PROGRAM --work DIR [--sessions N] [--first-seed S] "
        "[--timeout SECONDS]\n"
        "                    [--checks files,saved,history,endings]\n",
        stderr);
    return 64;
  }
  if (options.Runs("files")) {
    std::string why_not;
    options.Tracer = FindTracer(why_not);
    if (options.Tracer.empty())
      std::printf("no session is killed at a random system call: %s\n", why_not.c_str());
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
    std::printf("seed %lld failed (%s):\n", seed, session.c_str());
    for (const std::string& fault : faults) std::printf("  %s\n", fault.c_str());
    // The folder as the session found it, beside the ones it left, to run a script again by
    // hand (written again to the same bytes when it is there: so the page it opens is known).
    SoakRandom random(static_cast<std::uint64_t>(seed));
    const std::string opened = WriteSessionFolder(session / "given", seed, random);
    std::printf(
        "  replay: ./soak.sh 1 %lld CHECK, or in a copy of %s: %s --script ../SCRIPT%s\n"
        "  (session.script for files, settled.script for saved and history, ended.script for "
        "endings)\n",
        seed, (session / "given").c_str(), options.Program.c_str(),
        opened.empty() ? "" : (" '" + opened + "'").c_str());
    std::fflush(stdout);
  }
  std::printf("%lld sessions from seed %lld: %lld failed\n", options.Sessions, options.FirstSeed,
              failed);
  return failed == 0 ? 0 : 1;
}
