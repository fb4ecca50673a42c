#include "tests/soak/session_endings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "backends/script/state_json.h"
#include "pc/cp437.h"
#include "session/editing_session.h"
#include "session/page_view.h"
#include "tests/soak/folder_check.h"
#include "tests/soak/outside_acts.h"
#include "tests/soak/program_run.h"
#include "tests/soak/screenshot.h"
#include "tests/soak/soak_random.h"

namespace pagedit::soak {
namespace {
namespace fs = std::filesystem;

struct WayOfEnding {
  const char* Name;
  const char* Script;        // after the settled session and its state file
  std::vector<int> Signals;  // sent once the state file is there
  int Code;
  bool IgnoresHangUp = false;
};

// A wait far longer than any run: the signals come first. Started as nohup starts it, the
// program lives through the hang-up and ends at the SIGTERM after it.
const WayOfEnding WaysOfEnding[] = {
    {"Esc", "key Esc\nwait 1000\n", {}, 0},
    {"Ctrl+Break", "break\nkey a\nwait 1000\n", {}, 255},
    {"SIGTERM", "wait 2000000000\n", {SIGTERM}, 128 + SIGTERM},
    {"SIGHUP", "wait 2000000000\n", {SIGHUP}, 128 + SIGHUP},
    {"SIGINT", "wait 2000000000\n", {SIGINT}, 128 + SIGINT},
    {"SIGHUP under nohup, then SIGTERM",
     "wait 2000000000\n",
     {SIGHUP, SIGTERM},
     128 + SIGTERM,
     true},
};

// The user's own files in the kept folder: a note named as the program's note is, a page named
// as kept pages are, and now and then enough numbered drafts to fill the folder's count.
void PlantUsersFiles(const fs::path& kept, SoakRandom& random) {
  fs::create_directories(kept);
  const std::string page("\x01\x00\x0C\x00\x64\x00\x64\x00\xC8\x00", 10);
  if (!random.OneIn(3)) std::ofstream(kept / "pagedit-chapter01.vrn", std::ios::binary) << page;
  if (random.OneIn(2)) std::ofstream(kept / "kept") << "ideas for chapter two\n";
  if (random.OneIn(3))
    for (int draft = 1; draft <= 20; ++draft) {
      char name[32];
      std::snprintf(name, sizeof name, "pagedit-%04d.vrn", draft);
      std::ofstream(kept / name, std::ios::binary) << page;
    }
  // Older than anything the session writes, whatever "newest" is taken to mean.
  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& entry : fs::directory_iterator(kept))
    fs::last_write_time(entry.path(), long_ago);
}

bool IsKeptPageName(const std::string& name) {
  return name.starts_with("pagedit-") && (name.ends_with(".vrn") || name.ends_with(".vrn.colours"));
}

// The files of the pages kept when something drew over them, which stay whatever the end.
std::set<std::string> DrawnOverNames(const std::vector<std::string>& said) {
  std::set<std::string> names;
  for (const std::string& line : said) {
    if (!line.starts_with(DrawnOverLine)) continue;
    const std::string name = fs::path(line.substr(std::strlen(DrawnOverLine))).filename().string();
    names.insert(name);
    names.insert(name + ".colours");
  }
  return names;
}

// Kept pages in the folder that were not there before: only the one run was writing to it.
bool NewPageKept(const FolderSnapshot& before, const fs::path& kept,
                 const std::set<std::string>& drawn_over = {}) {
  for (const auto& [name, entry] : TakeSnapshot(kept))
    if (!before.contains(name) && !drawn_over.contains(name) && IsKeptPageName(name) &&
        name.ends_with(".vrn"))
      return true;
  return false;
}

// The user's files that are gone or changed, and the new files that are neither kept pages nor
// the one note that a page was kept (any page: one drawn over is kept for good, and told of).
std::vector<std::string> KeptFolderFaults(const FolderSnapshot& before, const fs::path& kept,
                                          bool page_kept) {
  std::vector<std::string> faults;
  const FolderSnapshot after = TakeSnapshot(kept);
  for (const auto& [name, entry] : before) {
    const auto now = after.find(name);
    if (now == after.end())
      faults.push_back("the user's '" + name + "' in the kept folder is gone");
    else if (now->second.Bytes != entry.Bytes)
      faults.push_back("the user's '" + name + "' in the kept folder is changed");
  }
  int notes = 0;
  for (const auto& [name, entry] : after) {
    if (before.contains(name) || IsKeptPageName(name)) continue;
    if (page_kept && !name.starts_with(".pagedit-") && !name.ends_with(".vrn") && ++notes == 1)
      continue;
    faults.push_back("'" + name + "' in the kept folder is no kept page of this session");
  }
  return faults;
}

std::string FirstDifferentLine(const std::string& a, const std::string& b) {
  std::istringstream first(a), second(b);
  std::string one, other;
  while (true) {
    const bool more = static_cast<bool>(std::getline(first, one)),
               more_other = static_cast<bool>(std::getline(second, other));
    if (!more && !more_other) return "";
    if (!more || !more_other || one != other)
      return (more ? one : "nothing") + " against " + (more_other ? other : "nothing");
  }
}

// The value of one variable in the state file, as its JSON text.
std::string StateValue(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  const auto at = json.find(key);
  if (at == std::string::npos) return "";
  const auto start = at + key.size(), end = json.find('\n', start);
  std::string value = json.substr(start, end - start);
  if (value.ends_with(",")) value.pop_back();
  return value;
}

std::string ShownColoursValue(const PageColours& colours) {
  Surface screen;
  WriteColours(screen, colours);
  return JsonString(ShownColoursText(screen));
}

// The acts the run in this process did, done again where the process's script awaits them; an
// await that run did not reach (the process went another way) is let go with no act.
std::function<void()> OutsideActs(const EndingRun& run, const fs::path& files) {
  for (int act = 1; act <= static_cast<int>(run.Expected.ActsDone.size()) + 1; ++act) {
    fs::remove(ActReachedFile(run.Session, act));
    fs::remove(ActDoneFile(run.Session, act));
  }
  return [&run, files, next = 1]() mutable {
    if (!fs::exists(ActReachedFile(run.Session, next))) return;
    if (next <= static_cast<int>(run.Expected.ActsDone.size()))
      DoOutsideAct(files, run.Expected.ActsDone[static_cast<std::size_t>(next - 1)],
                   run.Program.parent_path().string());
    std::ofstream(ActDoneFile(run.Session, next));
    ++next;
  };
}

// --recover in a folder of its own, of the file (empty: the page kept last), its files named
// by label; the Pointer stands in the title strip, off the page.
std::vector<std::string> RecoverFaults(const EndingRun& run, const fs::path& kept,
                                       const std::string& file, const std::string& label) {
  const FolderSnapshot before = TakeSnapshot(kept);
  const fs::path folder = run.Session / label;
  fs::create_directories(folder);
  std::ofstream(run.Session / (label + ".script"))
      << "mouse 0 0\npasses 2\nscreenshot ../" << label << ".png\nstate ../" << label << ".json\n";
  ProgramRun recover;
  recover.Program = run.Program;
  recover.Folder = folder;
  recover.ErrorFile = run.Session / (label + "-stderr.txt");
  recover.Arguments = {"--script", "../" + label + ".script", "--recover"};
  if (!file.empty()) recover.Arguments.push_back(file);
  recover.Arguments.insert(recover.Arguments.end(), {"--recovery-dir", kept.string()});
  recover.TimeoutSeconds = run.TimeoutSeconds;
  const Ending ending = RunProgram(recover);
  const std::string told = "pagedit --recover" + (file.empty() ? "" : " " + file);
  if (ending.TimedOut || ending.Signalled || ending.Code != 0) {
    const auto said = ReadLines(recover.ErrorFile);
    return {told + " ended with " + EndingText(ending, run.TimeoutSeconds) +
            (said.empty() ? "" : ": " + said.front())};
  }
  std::vector<std::string> faults;
  if (NewPageKept(before, kept))
    faults.push_back(told + ", ended with no change, keeps a second copy of the page");
  const std::vector<std::uint8_t> pixels = ScreenshotPixels(run.Session / (label + ".png"));
  const std::string json = ReadBytes(run.Session / (label + ".json"));
  const int background = run.Expected.Colours.Background;
  if (pixels.empty()) return {told + " left no screenshot that can be read"};
  const std::string difference =
      PageDifference(pixels.data(), run.Expected.Rows.data(), background);
  if (!difference.empty()) faults.push_back(told + " opens another page: pixel " + difference);
  if (StateValue(json, "getbkcolor") != std::to_string(background))
    faults.push_back(told + " opens the page with background " + StateValue(json, "getbkcolor") +
                     ", not " + std::to_string(background));
  if (StateValue(json, "ShownColours") != ShownColoursValue(run.Expected.Colours))
    faults.push_back(told + " shows the colours " + StateValue(json, "ShownColours") + ", not " +
                     ShownColoursValue(run.Expected.Colours));
  if (StateValue(json, "FileName") != JsonString(Cp437ToUtf8(run.Expected.FileName)))
    faults.push_back(told + " names the page " + StateValue(json, "FileName") + ", not " +
                     JsonString(Cp437ToUtf8(run.Expected.FileName)));
  return faults;
}

// How the end differs from the way's, as a failure message; empty when it does not.
std::string EndingFault(const WayOfEnding& way, const Ending& ending, int timeout_seconds) {
  const bool signals_sent = ending.SignalsSent == way.Signals.size();
  if (!ending.TimedOut && !ending.Signalled && ending.Code == way.Code && signals_sent) return "";
  return EndingText(ending, timeout_seconds) + ", not exit code " + std::to_string(way.Code) +
         (signals_sent
              ? ""
              : " (it ended before signal " + std::to_string(ending.SignalsSent + 1) + ")");
}

// The file a page was kept in, as the line that tells of it names it.
std::string KeptPath(const std::string& line, const char* start) {
  std::string path = line.substr(std::strlen(start));
  const auto note = path.rfind(" (pagedit --recover opens it)");
  return note == std::string::npos ? path : path.substr(0, note);
}

// The page named first on standard error as kept at the end; empty: none.
std::string Told(const std::vector<std::string>& said) {
  for (const std::string& line : said)
    if (line.starts_with(KeptLine)) return KeptPath(line, KeptLine);
  return "";
}

void AddPair(std::set<std::string>& names, const std::string& page) {
  if (page.empty()) return;
  names.insert(fs::path(page).filename().string());
  names.insert(fs::path(page).filename().string() + ".colours");
}

// Kept pages in the folder that no session told of.
std::vector<std::string> UntoldKeptPages(const FolderSnapshot& before, const fs::path& kept,
                                         const std::set<std::string>& told) {
  std::vector<std::string> faults;
  for (const auto& [name, entry] : TakeSnapshot(kept))
    if (!before.contains(name) && IsKeptPageName(name) && !told.contains(name))
      faults.push_back("'" + name + "' in the kept folder is a kept page no session told of");
  return faults;
}

// In some sessions, once the first program has kept its page (past the 30 s that unsaved changes
// wait to be kept), it waits while a second one recovers that very page.
constexpr const char* SharedReached = "shared-page.json";
constexpr const char* SharedDone = "shared-page.done";
constexpr const char* CopyLineEnd =
    " is kept by another pagedit; this one keeps its page as a copy";
// What a recovered page says of the file it belongs to.
constexpr const char* BelongsLine = "pagedit: the kept page belongs to ";
constexpr const char* FolderGoneLine = "pagedit: the folder of ";

SoakRandom SharingChances(std::uint64_t seed) { return SoakRandom(seed ^ 0x5EC0D); }

// The kept page whose colours a program holds locked: the first program's own.
std::string HeldKeptPage(const fs::path& kept) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(kept, error)) {
    const std::string name = entry.path().filename().string();
    if (!IsKeptPageName(name) || !name.ends_with(".colours")) continue;
    const int descriptor = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) continue;
    const bool held = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    close(descriptor);
    if (held) return entry.path().string().substr(0, entry.path().string().size() - 8);
  }
  return "";
}

struct SecondSession {
  std::string Way;        // how it ended
  std::string FirstPair;  // the first's page it recovered; empty: none was kept
  std::string Copy;       // where it says it kept its page at the end
  std::vector<std::string> Faults;
};

std::string PairBytes(const std::string& page) {
  return ReadBytes(page) + '\0' + ReadBytes(page + ".colours");
}

// Its standard error: that it keeps a copy, where, and what the page belongs to; nothing else.
void ReadSecondSaid(const std::vector<std::string>& said, SecondSession& second) {
  bool copy_told = false;
  for (const std::string& line : said) {
    if (line.ends_with(CopyLineEnd))
      copy_told = true;
    else if (line.starts_with(KeptLine))
      second.Copy = KeptPath(line, KeptLine);
    else if (!line.starts_with(BelongsLine) && !line.starts_with(FolderGoneLine))
      second.Faults.push_back("wrote to standard error: " + line);
  }
  if (!copy_told) second.Faults.push_back("does not say that it keeps its page as a copy");
  if (second.Copy.empty())
    second.Faults.push_back("keeps no page");
  else if (second.Copy == second.FirstPair)
    second.Faults.push_back("keeps its page in the first's pair");
}

// While the first waits, the second recovers the first's kept page and ends in a way of its own;
// the first's pair stays as it was, and the second keeps a copy of its own.
SecondSession RunSecondSession(const EndingRun& run, const fs::path& kept, std::uint64_t seed) {
  SoakRandom chances = SharingChances(seed);
  chances.Next();
  const WayOfEnding& way =
      WaysOfEnding[static_cast<std::size_t>(chances.Between(0, std::size(WaysOfEnding) - 1))];
  SecondSession second;
  second.Way = way.Name;
  second.FirstPair = HeldKeptPage(kept);
  // A page with nothing unsaved is not kept: there is nothing to share.
  if (second.FirstPair.empty()) return second;
  const std::string pair_before = PairBytes(second.FirstPair);
  fs::create_directories(run.Session / "second");
  std::ofstream(run.Session / "second.script")
      << "mouse 0 0\npasses 2\nstate ../second-ready.json\n"
      << way.Script;
  ProgramRun process;
  process.Program = run.Program;
  process.Folder = run.Session / "second";
  process.ErrorFile = run.Session / "second-stderr.txt";
  process.Arguments = {"--script",       "../second.script", "--recover",
                       second.FirstPair, "--recovery-dir",   kept.string()};
  process.TimeoutSeconds = run.TimeoutSeconds;
  process.SignalWhenFound = run.Session / "second-ready.json";
  process.Signals = way.Signals;
  process.IgnoreHangUp = way.IgnoresHangUp;
  const std::string ending = EndingFault(way, RunProgram(process), run.TimeoutSeconds);
  if (!ending.empty()) second.Faults.push_back(ending);
  ReadSecondSaid(ReadLines(process.ErrorFile), second);
  if (PairBytes(second.FirstPair) != pair_before)
    second.Faults.push_back("removed or wrote over the first's pair '" +
                            fs::path(second.FirstPair).filename().string() + "'");
  return second;
}

}  // namespace

std::string SecondSessionLines(std::uint64_t seed) {
  if (!SharingChances(seed).OneIn(2)) return "";
  return "wait 31000\nstate ../" + std::string(SharedReached) + "\nawait ../" + SharedDone + "\n";
}

std::vector<std::string> EndingFaults(const EndingRun& run, std::uint64_t seed) {
  // An Esc that closed no NAME: field ended the session before its planned end.
  const WayOfEnding& way =
      run.Expected.EndedByItself ? WaysOfEnding[0] : WaysOfEnding[seed % std::size(WaysOfEnding)];
  SoakRandom random(seed ^ 0xE4D);
  const fs::path files = run.Session / "files-ended", kept = run.Session / "kept";
  fs::remove_all(files);
  fs::remove_all(kept);
  fs::copy(run.Session / "given", files, fs::copy_options::recursive);
  PlantUsersFiles(kept, random);
  const FolderSnapshot users_files = TakeSnapshot(kept);
  std::ofstream(run.Session / "ended.script") << run.Script << "state ../ready.json\n"
                                              << way.Script;
  for (const char* file : {"ready.json", SharedReached, SharedDone}) fs::remove(run.Session / file);

  ProgramRun ended;
  ended.Program = run.Program;
  ended.Folder = files;
  ended.ErrorFile = run.Session / "ended-stderr.txt";
  ended.Arguments = {"--script", "../ended.script", "--recovery-dir", kept.string()};
  if (!run.OpenedPage.empty()) ended.Arguments.push_back(run.OpenedPage);
  ended.TimeoutSeconds = run.TimeoutSeconds;
  ended.SignalWhenFound = run.Session / "ready.json";
  ended.Signals = way.Signals;
  ended.IgnoreHangUp = way.IgnoresHangUp;
  std::optional<SecondSession> second;
  ended.WhileRunning = [&, acts = OutsideActs(run, files)]() mutable {
    acts();
    if (second || !fs::exists(run.Session / SharedReached)) return;
    second = RunSecondSession(run, kept, seed);
    std::ofstream(run.Session / SharedDone);
  };
  const Ending ending = RunProgram(ended);
  const std::string told =
      std::string("ended by ") + way.Name +
      (run.Expected.Unsaved ? " with unsaved changes" : " with nothing unsaved") +
      (run.Expected.Modified ? ", shown modified: " : ", shown unmodified: ");
  std::vector<std::string> faults;
  if (const std::string fault = EndingFault(way, ending, run.TimeoutSeconds); !fault.empty())
    faults.push_back(told + fault);
  const std::vector<std::string> said = ReadLines(run.Session / "ended-stderr.txt");
  for (const std::string& line : said)
    if (!line.starts_with(KeptLine) && !line.starts_with(DrawnOverLine))
      faults.push_back(told + "wrote to standard error: " + line);
  const std::string told_kept = Told(said);
  const bool shared = second && !second->FirstPair.empty();
  const std::string second_told = "the second pagedit on its kept page, ended by " +
                                  (second ? second->Way : std::string()) + ": ";
  if (shared)
    for (const std::string& fault : second->Faults) faults.push_back(told + second_told + fault);
  // The second's copy is no page of the first's.
  std::set<std::string> others = DrawnOverNames(said);
  if (shared) AddPair(others, second->Copy);
  const bool page_kept = NewPageKept(users_files, kept, others);
  for (std::string& fault : KeptFolderFaults(users_files, kept, page_kept || !others.empty()))
    faults.push_back(told + fault);
  AddPair(others, told_kept);
  for (std::string& fault : UntoldKeptPages(users_files, kept, others))
    faults.push_back(told + fault);
  if (run.Expected.Unsaved && !page_kept)
    faults.push_back(told + "no page of this session is kept");
  if (!run.Expected.Modified && page_kept)
    faults.push_back(told + "a page of this session is left in the kept folder");
  else if (page_kept != !told_kept.empty())
    faults.push_back(told + (page_kept ? "a page is kept, but standard error does not say so"
                                       : "standard error says a page is kept, but none is"));
  // The page the process ended with is the one this process's run ended with, unless the two
  // runs of the script went different ways; then no kept page can be judged.
  const std::string process_state = ReadBytes(run.Session / "ready.json"),
                    model_state = ReadBytes(run.Session / "model-ready.json");
  if (process_state != model_state) {
    faults.push_back(told + "the run as a process went another way than the run in this process (" +
                     FirstDifferentLine(process_state, model_state) + ")");
    return faults;
  }
  // With two programs' pages in the folder each is recovered by its name; the second's is the
  // first's page as it was kept, which is the page at the end: nothing is done after the wait.
  if (run.Expected.Unsaved && page_kept)
    for (std::string& fault : RecoverFaults(run, kept, shared ? told_kept : "", "recovered"))
      faults.push_back(told + fault);
  if (shared && !second->Copy.empty())
    for (std::string& fault : RecoverFaults(run, kept, second->Copy, "recovered-second"))
      faults.push_back(told + second_told + fault);
  return faults;
}

}  // namespace pagedit::soak
