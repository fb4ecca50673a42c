// Every file call of a keeping, of a kept page's removal and of the folder's tidying failed in
// turn, and the process ended at each in turn: the folder always holds the page kept before or
// the new one, whole, never a torn pair in front of it; the user's own files stay as they were;
// a temporary file a fault leaves, the next keeping takes away; and a keeping says it failed
// exactly when it made no new pair.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/file_system.h"
#include "host/host_files.h"
#include "host/temporary_file_guard.h"
#include "session/recovery_files.h"
#include "tests/documents_files.h"
#include "tests/fault_checks.h"
#include "tests/kept_pages.h"

namespace pagedit {
namespace {
namespace fs = std::filesystem;

constexpr long MostCalls = 100'000;  // far more than any one step makes
constexpr int PlannedEndCode = 77;
constexpr std::uint8_t EarlierColour = 3, NewColour = 5, OtherColour = 7;

// A folder's plain files by name, with their bytes and last writes, as a test puts them back
// before each run.
struct FolderFile {
  Bytes Contents;
  fs::file_time_type Written;
};
using FolderFiles = std::map<std::string, FolderFile>;

FolderFiles FilesIn(const fs::path& folder) {
  FolderFiles files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file())
      files[entry.path().filename().string()] = {ReadFileBytes(entry.path()),
                                                 fs::last_write_time(entry.path())};
  return files;
}

void PutBack(const fs::path& folder, const FolderFiles& files) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [name, file] : files) {
    WriteFileBytes(folder / name, file.Contents);
    fs::last_write_time(folder / name, file.Written);
  }
}

std::string ColoursOf(const std::string& page) { return page + ".colours"; }

// A kept page's two files.
struct Pair {
  Bytes Page, Colours;
  bool operator==(const Pair&) const = default;
};

Pair PairOf(const std::string& page) {
  return {ReadFileBytes(page), ReadFileBytes(ColoursOf(page))};
}

// The whole pairs in the folder but the user's own.
std::size_t KeptPairsIn(const fs::path& folder, const FolderFiles& users_files) {
  std::size_t pairs = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    pairs += entry.path().extension() == ".vrn" &&
             !users_files.contains(entry.path().filename().string()) &&
             fs::exists(ColoursOf(entry.path().string()));
  return pairs;
}

// What the folders start from: the pairs as the program writes them, and files of the user's
// own beside them, some of them named like the program's.
struct Model {
  Pair Earlier, New, Other;
  std::string EarlierName;  // of the page kept before
  FolderFile Note;          // naming it
  FolderFiles UsersFiles;
  std::string StaleTemporary;  // the name of one a killed writer left
};

std::string KeptIn(const fs::path& folder, std::uint8_t colour) {
  RecoveryFile file(folder.string());
  std::string error;
  EXPECT_TRUE(file.Write(PageOf(colour), StandardSettings(), "oldal", "", error)) << error;
  return file.Path();
}

Model MakeModel(const fs::path& folder) {
  Model model;
  const std::string earlier = KeptIn(folder / "earlier", EarlierColour);
  model.Earlier = PairOf(earlier);
  model.EarlierName = fs::path(earlier).filename().string();
  model.Note = FilesIn(folder / "earlier").at("pagedit-kept-note");
  model.New = PairOf(KeptIn(folder / "new", NewColour));
  model.Other = PairOf(KeptIn(folder / "other", OtherColour));
  const auto text = [](std::string_view line) { return Bytes(line.begin(), line.end()); };
  const auto now = fs::file_time_type::clock::now();
  model.UsersFiles = {
      {"mine.vrn", {model.Other.Page, now}},
      {"notes.txt", {text("a user's notes\n"), now}},
      {"pagedit-odd.vrn", {model.Other.Page, now}},
      {"pagedit-odd.vrn.colours", {text("no kept page's colours\n"), now}},
  };
  auto killed = std::make_unique<ReplacementFile>();
  fs::create_directories(folder / "killed");
  BeginReplacement(*killed, (folder / "killed" / "page.vrn").string());
  close(killed->Descriptor);
  ReleaseGuard(killed->Guard);
  model.StaleTemporary = fs::path(killed->TemporaryName).filename().string();
  return model;
}

enum class Step { Keep, Remove, Tidy };
enum class Earlier { None, Held, Ended };  // the page kept before: by this program, or one gone
struct Scenario {
  const char* What;
  Step Does;
  Earlier Kept = Earlier::None;
  std::size_t OlderPairs = 0;   // kept by programs that have ended, an hour before the earlier
  bool ClockSetBack = false;    // since those were kept: the new page is written before them
  bool StaleTemporary = false;  // left by a killed writer
  bool TornColours = false;     // a writer's colours whose page never came
  bool FolderMissing = false;
};
const Scenario Scenarios[] = {
    {.What = "a first keeping", .Does = Step::Keep, .StaleTemporary = true},
    {.What = "a first keeping into a folder not made yet",
     .Does = Step::Keep,
     .FolderMissing = true},
    {.What = "a second keeping over the page kept before",
     .Does = Step::Keep,
     .Kept = Earlier::Held},
    {.What = "a keeping that prunes the oldest page, the clock set back since",
     .Does = Step::Keep,
     .Kept = Earlier::Held,
     .OlderPairs = KeptPages,
     .ClockSetBack = true},
    {.What = "the kept page removed", .Does = Step::Remove, .Kept = Earlier::Held},
    {.What = "the folder tidied",
     .Does = Step::Tidy,
     .Kept = Earlier::Ended,
     .StaleTemporary = true,
     .TornColours = true},
};

// The folder the scenario starts from; the pairs kept by ended programs are an hour older.
FolderFiles StartOf(const Scenario& scenario, const Model& model) {
  if (scenario.FolderMissing) return {};
  FolderFiles files = model.UsersFiles;
  const auto now = fs::file_time_type::clock::now() +
                   (scenario.ClockSetBack ? std::chrono::hours(2) : std::chrono::hours(0));
  if (scenario.StaleTemporary) files[model.StaleTemporary] = {{}, now};
  if (scenario.Kept != Earlier::None) {
    files[model.EarlierName] = {model.Earlier.Page, now};
    files[model.EarlierName + ".colours"] = {model.Earlier.Colours, now};
    files["pagedit-kept-note"] = model.Note;
  }
  for (std::size_t index = 0; index < scenario.OlderPairs; ++index) {
    const std::string name = "pagedit-20000101-000000-" + std::to_string(index + 1) + ".vrn";
    const auto written = now - std::chrono::hours(1) + std::chrono::seconds(index);
    files[name] = {model.Other.Page, written};
    files[name + ".colours"] = {model.Other.Colours, written};
  }
  if (scenario.TornColours)
    files["pagedit-20000101-000000-99.vrn.colours"] = {model.Other.Colours, now};
  return files;
}

// The program that runs the step, with the page it kept before when it kept one.
struct Keeper {
  std::unique_ptr<RecoveryFile> File;
  std::string EarlierPath;
};

Keeper KeeperOf(const Scenario& scenario, const Model& model, const fs::path& folder) {
  Keeper keeper{std::make_unique<RecoveryFile>(folder.string()), ""};
  if (scenario.Kept == Earlier::None) return keeper;
  keeper.EarlierPath = (folder / model.EarlierName).string();
  if (scenario.Kept == Earlier::Held) {
    EXPECT_EQ(keeper.File->Adopt(keeper.EarlierPath, PageOf(EarlierColour), StandardSettings(),
                                 "oldal", ""),
              RecoveryFile::Adoption::Adopted);
  }
  return keeper;
}

// The step; for a keeping, whether it says the new pair was made, and why not.
bool RunStep(const Scenario& scenario, RecoveryFile& file, std::string& error) {
  switch (scenario.Does) {
    case Step::Keep: return file.Write(PageOf(NewColour), StandardSettings(), "oldal", "", error);
    case Step::Remove: file.Remove(); return true;
    case Step::Tidy: TidyRecoveryDirectory(file.Directory()); return true;
  }
  return false;
}

// The page --recover would open: the one kept before, the new one or, where the step may leave
// none, none; never one past a torn pair.
std::optional<Pair> ExpectOneOfThePages(const Scenario& scenario, const Model& model,
                                        const fs::path& folder) {
  const NewestKeptPage newest = NewestRecoveryFile(folder.string());
  EXPECT_EQ(newest.PassedOver, std::vector<std::string>{}) << "a torn pair in front";
  const std::optional<Pair> kept = newest.Path ? std::optional(PairOf(*newest.Path)) : std::nullopt;
  const bool earlier = scenario.Kept != Earlier::None && kept == model.Earlier;
  switch (scenario.Does) {
    case Step::Keep:
      EXPECT_TRUE(earlier || kept == model.New || (scenario.Kept == Earlier::None && !kept));
      break;
    case Step::Remove: EXPECT_TRUE(earlier || !kept); break;
    case Step::Tidy: EXPECT_TRUE(earlier); break;
  }
  return kept;
}

// A keeping that says it kept the page made the new pair, which is the newest and the program's
// own; one that says it did not, says why, and the page kept before is still the program's.
void ExpectKeepingAsSaid(const Keeper& keeper, const Model& model, const fs::path& folder,
                         bool kept, const std::string& error) {
  const std::optional<std::string> newest = NewestRecoveryFile(folder.string()).Path;
  if (kept) {
    EXPECT_EQ(newest, keeper.File->Path());
    EXPECT_EQ(PairOf(keeper.File->Path()), model.New);
  } else {
    EXPECT_EQ(error, std::strerror(EIO));
    EXPECT_EQ(keeper.File->Path(), keeper.EarlierPath);
  }
  if (!keeper.File->Path().empty()) {
    EXPECT_LT(LockFileOfName(ColoursOf(keeper.File->Path())), 0) << "the program holds its pair";
  }
}

void ExpectUsersFilesAsTheyWere(const Scenario& scenario, const Model& model,
                                const fs::path& folder) {
  if (scenario.FolderMissing) return;
  const FolderFiles now = FilesIn(folder);
  for (const auto& [name, file] : model.UsersFiles) {
    ASSERT_TRUE(now.contains(name)) << name;
    EXPECT_EQ(now.at(name).Contents, file.Contents) << name;
  }
}

// What a fault left behind, the next keeping takes away.
void ExpectNextKeepingTakesTemporaries(const fs::path& folder) {
  if (TemporariesIn(folder).empty()) return;
  RecoveryFile next(folder.string());
  std::string error;
  ASSERT_TRUE(next.Write(PageOf(OtherColour), StandardSettings(), "oldal", "", error)) << error;
  next.Remove();
  EXPECT_EQ(TemporariesIn(folder), std::set<std::string>{});
}

// The step that met no fault did all of its work.
void ExpectWholeStep(const Scenario& scenario, const Model& model, const Keeper& keeper,
                     const fs::path& folder) {
  switch (scenario.Does) {
    case Step::Keep:
      EXPECT_EQ(KeptPairsIn(folder, model.UsersFiles), scenario.OlderPairs > 0 ? KeptPages : 1);
      EXPECT_EQ(TemporariesIn(folder), std::set<std::string>{});
      break;
    case Step::Remove:
      EXPECT_FALSE(fs::exists(keeper.EarlierPath));
      EXPECT_FALSE(fs::exists(ColoursOf(keeper.EarlierPath)));
      EXPECT_FALSE(fs::exists(folder / "pagedit-kept-note"));
      break;
    case Step::Tidy:
      EXPECT_FALSE(fs::exists(folder / "pagedit-20000101-000000-99.vrn.colours"));
      EXPECT_EQ(TemporariesIn(folder), std::set<std::string>{});
      break;
  }
}

fs::path FolderOf(const Scenario& scenario, const ScratchDirectory& scratch) {
  return scenario.FolderMissing ? scratch.Path() / "state" / "pagedit" : scratch.Path() / "kept";
}

class KeepFaults : public ::testing::Test {
 protected:
  // The step of every scenario with its call-th call planned, for call = 1, 2, … until run says
  // the step met no plan; each run from the scenario's folder, by a program that kept the page
  // before when it has one.
  using Run = std::function<bool(const Scenario&, const fs::path& folder, Keeper&, long call)>;
  void ForEveryCall(const Run& run) {
    for (const Scenario& scenario : Scenarios) {
      SCOPED_TRACE(scenario.What);
      const fs::path folder = FolderOf(scenario, scratch);
      const FolderFiles start = StartOf(scenario, model);
      bool done = false;
      for (long call = 1; !done && !HasFatalFailure(); ++call) {
        ASSERT_LT(call, MostCalls) << "the step never ends";
        SCOPED_TRACE("call " + std::to_string(call));
        fs::remove_all(scratch.Path() / "state");
        if (!scenario.FolderMissing) PutBack(folder, start);
        const std::size_t descriptors = OpenDescriptors();
        Keeper keeper = KeeperOf(scenario, model, folder);
        done = run(scenario, folder, keeper, call);
        keeper.File.reset();  // the program that kept the page before is gone too
        EXPECT_EQ(OpenDescriptors(), descriptors);
        ExpectUsersFilesAsTheyWere(scenario, model, folder);
        if (done)
          ExpectWholeStep(scenario, model, keeper, folder);
        else
          ExpectNextKeepingTakesTemporaries(folder);
      }
    }
  }

  ScratchDirectory scratch;
  const Model model = MakeModel(scratch.Path() / "model");
};

TEST_F(KeepFaults, EveryFailedCallLeavesTheEarlierPageOrTheNewOne) {
  ForEveryCall([&](const Scenario& scenario, const fs::path& folder, Keeper& keeper, long call) {
    file_system::PlanFailure(call, EIO);
    std::string error;
    const bool kept = RunStep(scenario, *keeper.File, error);
    const file_system::FaultReport report = file_system::EndPlan();
    SCOPED_TRACE("a fault in call kind " + std::to_string(static_cast<int>(report.StruckCall)));
    ExpectOneOfThePages(scenario, model, folder);
    if (scenario.Does == Step::Keep) ExpectKeepingAsSaid(keeper, model, folder, kept, error);
    EXPECT_TRUE(SignalsAsBefore());
    EXPECT_TRUE(kept || report.Struck) << error;
    return !report.Struck;
  });
}

// The process ends at each call of the step in turn (kill -9, a crash; the folder as a power cut
// leaves it once its syncs are done): what the folder holds is checked from outside.
TEST_F(KeepFaults, AnEndAtEveryCallLeavesTheEarlierPageOrTheNewOne) {
  ForEveryCall([&](const Scenario& scenario, const fs::path& folder, Keeper& keeper, long call) {
    const pid_t child = fork();
    if (child == 0) {
      file_system::PlanEnd(call, PlannedEndCode);
      std::string error;
      _exit(RunStep(scenario, *keeper.File, error) ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    keeper.File.reset();  // gone with the process
    ExpectOneOfThePages(scenario, model, folder);
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == PlannedEndCode;
    EXPECT_TRUE(ended || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "a step that met no end, and failed";
    return !ended;
  });
}

}  // namespace
}  // namespace pagedit
