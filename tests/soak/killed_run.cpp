#include "tests/soak/killed_run.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "pc/surface.h"
#include "tests/soak/folder_check.h"
#include "tests/soak/outside_acts.h"
#include "tests/soak/page_model.h"
#include "tests/soak/program_run.h"
#include "tests/soak/screenshot.h"
#include "tests/soak/session_endings.h"
#include "tests/soak/soak_random.h"

namespace pagedit::soak {
namespace {
namespace fs = std::filesystem;

// strace counts the calls of each system call apart, so a kill is aimed at one call, or a few
// that do the same (a "?" lets a system without one of them pass over it), and at one of its
// calls: those that write, name, remove or lock a file, or sync it, each a moment between two
// states of the folders. Most: how many of them a session gets to as a rule.
struct KillPoint {
  const char* Calls;
  int Most;
};
const KillPoint KillPoints[] = {
    {"write", 10},
    {"fchmod", 4},
    {"fsync,fdatasync", 8},
    {"?rename,?renameat,?renameat2", 4},
    {"?unlink,?unlinkat", 4},
    {"flock", 4},
    {"?mkdir,?mkdirat", 1},
};

constexpr std::string_view NamePrefix = "pagedit-", ColoursEnd = ".vrn.colours";
constexpr const char* PassedOverEnd = ": a damaged kept page, passed over";
constexpr const char* NoneLine = "pagedit: no kept page in ";

bool IsTemporaryName(const std::string& name) { return name.starts_with(".pagedit-"); }

std::vector<std::string> TemporariesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& [name, entry] : TakeSnapshot(folder))
    if (IsTemporaryName(name)) names.push_back(name);
  return names;
}

// What the kill left in the kept folder.
struct KeptPairs {
  std::vector<std::string> Faults;
  fs::path Newest;  // the page of the whole pair whose colours were written last; empty: none
  bool AnyFile = false;
};

// A pair is whole when both its files have their names; the page of one must be complete, for
// each file was written out before it took its name.
KeptPairs LookAtKeptPairs(const fs::path& kept, const fs::path& scratch) {
  KeptPairs pairs;
  std::error_code error;
  if (!fs::is_directory(kept, error)) return pairs;
  fs::file_time_type newest_written{};
  for (const auto& [name, entry] : TakeSnapshot(kept)) {
    pairs.AnyFile = true;
    if (!name.starts_with(NamePrefix) || !name.ends_with(ColoursEnd)) continue;
    const fs::path page = kept / name.substr(0, name.size() - std::string_view(".colours").size());
    if (!fs::is_regular_file(page, error)) continue;
    if (!IsCompleteSave(page, ReadBytes(page), scratch))
      pairs.Faults.push_back("the kept pair '" + page.filename().string() +
                             "' is torn: its page is no complete screen file");
    const auto written = fs::last_write_time(kept / name, error);
    if (pairs.Newest.empty() || written > newest_written) {
      pairs.Newest = page;
      newest_written = written;
    }
  }
  return pairs;
}

// --recover with no file named, in a folder of its own; the Pointer stands in the title strip.
std::vector<std::string> RecoverFaults(const KilledRun& run, const fs::path& kept,
                                       const KeptPairs& pairs) {
  const fs::path folder = run.Session / "recover-killed";
  fs::create_directories(folder);
  std::ofstream(run.Session / "recover-killed.script")
      << "mouse 0 0\npasses 2\nscreenshot ../recovered-killed.png\n";
  ProgramRun recover;
  recover.Program = run.Program;
  recover.Folder = folder;
  recover.ErrorFile = run.Session / "recover-killed-stderr.txt";
  recover.Arguments = {"--script", "../recover-killed.script", "--recover", "--recovery-dir",
                       kept.string()};
  recover.TimeoutSeconds = run.TimeoutSeconds;
  const Ending ending = RunProgram(recover);
  const std::string told = "pagedit --recover ";
  const std::vector<std::string> said = ReadLines(recover.ErrorFile);
  std::vector<std::string> faults;
  for (const std::string& line : said)
    if (line.ends_with(PassedOverEnd)) faults.push_back(told + "passes over a torn pair: " + line);
  if (ending.TimedOut || ending.Signalled)
    return {told + "ended with " + EndingText(ending, run.TimeoutSeconds)};
  if (pairs.Newest.empty()) {
    if (ending.Code == 0 || said.empty() || !said.back().starts_with(NoneLine))
      faults.push_back(told + "in a kept folder of no whole pair ended with " +
                       EndingText(ending, run.TimeoutSeconds) + ", not by saying there is none");
    return faults;
  }
  if (ending.Code != 0)
    return {told + "ended with " + EndingText(ending, run.TimeoutSeconds) + " beside the whole " +
            "pair '" + pairs.Newest.filename().string() + "'" +
            (said.empty() ? "" : ": " + said.front())};
  const std::vector<std::uint8_t> pixels = ScreenshotPixels(run.Session / "recovered-killed.png");
  const ReloadedPage page = ReloadOntoNewPage(pairs.Newest.string(), {});
  if (pixels.empty()) return {told + "left no screenshot that can be read"};
  const std::string difference = PageDifference(pixels.data(), page.Rows.data(), page.Background);
  if (!difference.empty())
    faults.push_back(told + "opens another page than the pair kept last, '" +
                     pairs.Newest.filename().string() + "': pixel " + difference);
  return faults;
}

// Its start tidies away the temporary files and the colours without a page that the kill left.
std::vector<std::string> UntidiedFaults(const fs::path& kept) {
  std::vector<std::string> faults;
  std::error_code error;
  for (const auto& [name, entry] : TakeSnapshot(kept)) {
    if (IsTemporaryName(name))
      faults.push_back("the temporary file '" + name + "' is left in the kept folder");
    else if (name.starts_with(NamePrefix) && name.ends_with(ColoursEnd) &&
             !fs::exists(kept / name.substr(0, name.size() - std::string_view(".colours").size()),
                         error))
      faults.push_back("the colours '" + name + "' without their page are left in the kept folder");
  }
  return faults;
}

// The next save into the folder removes what the kill left there, and is itself complete.
std::vector<std::string> NextSaveFaults(const KilledRun& run, const FolderSnapshot& before,
                                        std::uint64_t seed) {
  const std::vector<std::string> left = TemporariesIn(run.Folder);
  if (left.empty()) return {};
  SoakRandom typing(seed ^ 0x7A1D);
  SaveFromSecondEditor(run.Folder, "tidied.vrn", typing, run.Program.parent_path().string());
  std::vector<std::string> faults;
  for (const std::string& name : TemporariesIn(run.Folder))
    faults.push_back("the temporary file '" + name +
                     "' is left after the next save into the folder");
  if (!fs::exists(run.Folder / "tidied.vrn"))
    faults.push_back("the next save into the folder (tidied.vrn) wrote nothing");
  for (std::string& fault : FolderFaults(before, run.Folder, run.Session / "scratch"))
    faults.push_back("after the next save into the folder: " + std::move(fault));
  return faults;
}

std::vector<std::string> EndingFaults(const KilledRun& run, const Ending& ending,
                                      const std::vector<std::string>& said) {
  std::vector<std::string> faults;
  const bool killed = ending.Signalled && ending.Code == SIGKILL;
  const bool by_itself = !ending.Signalled && !ending.TimedOut &&
                         (ending.Code == 0 || (ending.Code == 255 && run.SendsBreak));
  if (!killed && !by_itself)
    faults.push_back("ended with " + EndingText(ending, run.TimeoutSeconds));
  for (const std::string& line : said)
    if (!line.starts_with(KeptLine) && !line.starts_with(DrawnOverLine))
      faults.push_back("wrote to standard error: " + line);
  return faults;
}

}  // namespace

fs::path FindTracer(std::string& why_not) {
  const char* path = std::getenv("PATH");
  fs::path tracer;
  for (std::string_view rest = path ? path : ""; tracer.empty() && !rest.empty();) {
    const auto colon = rest.find(':');
    const fs::path candidate = fs::path(rest.substr(0, colon)) / "strace";
    if (access(candidate.c_str(), X_OK) == 0) tracer = candidate;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  if (tracer.empty()) {
    why_not = "strace is not installed";
    return {};
  }
  // Where ptrace is refused (a container's seccomp, Yama), strace says so and fails.
  ProgramRun probe;
  probe.Program = tracer;
  probe.Folder = fs::temp_directory_path();
  probe.ErrorFile = "/dev/null";
  probe.Arguments = {"-f", "-qq", "-o", "/dev/null", "/bin/true"};
  const Ending ending = RunProgram(probe);
  if (ending.TimedOut || ending.Signalled || ending.Code != 0) {
    why_not = "strace may not trace here (ptrace is refused)";
    return {};
  }
  return tracer;
}

std::vector<std::string> KilledRunFaults(const KilledRun& run, std::uint64_t seed) {
  SoakRandom random(seed ^ 0x4B111ED);
  const KillPoint& point = KillPoints[random.Between(0, std::size(KillPoints) - 1)];
  const std::string injection = std::string("inject=") + point.Calls + ":signal=KILL:when=" +
                                std::to_string(random.Between(1, point.Most));
  const fs::path kept = run.Session / "kept-killed";
  const FolderSnapshot before = TakeSnapshot(run.Folder);
  ProgramRun killed;
  killed.Program = run.Tracer;
  killed.Folder = run.Folder;
  killed.ErrorFile = run.Session / "killed-stderr.txt";
  killed.Arguments = {"-f",
                      "-qq",
                      "-o",
                      "/dev/null",
                      "-e",
                      injection,
                      run.Program.string(),
                      "--script",
                      run.Script,
                      "--recovery-dir",
                      kept.string()};
  if (!run.OpenedPage.empty()) killed.Arguments.push_back(run.OpenedPage);
  // LeakSanitizer cannot run under ptrace.
  killed.Environment = {"ASAN_OPTIONS=detect_leaks=0"};
  killed.TimeoutSeconds = run.TimeoutSeconds;
  const Ending ending = RunProgram(killed);

  std::vector<std::string> faults = EndingFaults(run, ending, ReadLines(killed.ErrorFile));
  for (std::string& fault :
       FolderFaults(before, run.Folder, run.Session / "scratch", Temporaries::Allowed))
    faults.push_back(std::move(fault));
  for (std::string& fault : NextSaveFaults(run, before, seed)) faults.push_back(std::move(fault));
  const KeptPairs pairs = LookAtKeptPairs(kept, run.Session / "scratch");
  for (const std::string& fault : pairs.Faults) faults.push_back(fault);
  if (pairs.AnyFile) {
    for (std::string& fault : RecoverFaults(run, kept, pairs)) faults.push_back(std::move(fault));
    for (std::string& fault : UntidiedFaults(kept)) faults.push_back(std::move(fault));
  }
  const std::string told = "under strace -e " + injection + " (" +
                           (ending.Signalled && ending.Code == SIGKILL ? "killed" : "not killed") +
                           "): ";
  for (std::string& fault : faults) fault = told + fault;
  return faults;
}

}  // namespace pagedit::soak
