// The kept pairs as a kill, a second program or an earlier version leaves them: each keeping is
// a new pair that replaces the one before only once it is whole, --recover passes over a torn
// pair for the newest whole one, a program's kept page is locked against every other, and the
// colours name the file the page is bound to.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/script/script_device.h"
#include "drawing/paint_tools.h"
#include "host/terminal_text.h"
#include "session/editing_session.h"
#include "session/recovery_files.h"
#include "tests/documents_files.h"
#include "tests/kept_pages.h"

namespace pagedit {
namespace {
namespace fs = std::filesystem;

std::string TextOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Colours(const std::string& page_path) { return page_path + ".colours"; }

// A kept page of the colour, written by a program that has ended (its lock given up).
std::string KeptPage(const fs::path& folder, std::uint8_t colour,
                     const std::string& bound_file = "") {
  RecoveryFile file(folder.string());
  std::string error;
  EXPECT_TRUE(file.Write(PageOf(colour), StandardSettings(), "oldal", bound_file, error)) << error;
  return file.Path();
}

// The page's colour at a pixel inside the border, and the bound file, as --recover FILE opens it;
// -1 when it is refused.
struct Opened {
  int Colour = -1;
  std::string BoundFile;
};
Opened OpenKept(const std::string& path) {
  Surface screen;
  screen.initgraph();
  ScriptDevice idle(screen, Script{});
  EditorState state(screen, idle, PaintToolsInCycle);
  Opened opened;
  std::string error;
  if (LoadRecoveryFile(state, path, opened.BoundFile, error))
    opened.Colour = screen.getpixel(300, 200);
  return opened;
}

std::vector<std::string> KeptPairsIn(const fs::path& folder) {
  std::vector<std::string> pages;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".vrn") pages.push_back(entry.path().string());
  return pages;
}

void RestoreSignals() {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) signal(signal_number, SIG_DFL);
}

TEST(KeptPairs, EachKeepingIsANewPairThatTheOneBeforeMakesWayFor) {
  ScratchDirectory folder;
  RecoveryFile file(folder.Path().string());
  std::string error;
  ASSERT_TRUE(file.Write(PageOf(3), StandardSettings(), "oldal", "", error)) << error;
  const std::string first = file.Path();
  ASSERT_TRUE(file.Write(PageOf(3), StandardSettings(), "oldal", "", error)) << error;
  EXPECT_EQ(file.Path(), first) << "the page written last is not written again";
  ASSERT_TRUE(file.Write(PageOf(5), StandardSettings(), "oldal", "", error)) << error;
  EXPECT_NE(file.Path(), first);
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(Colours(first)));
  EXPECT_EQ(KeptPairsIn(folder.Path()), std::vector<std::string>{file.Path()});
  EXPECT_EQ(OpenKept(file.Path()).Colour, 5);
  EXPECT_NE(TextOf(folder.Path() / "pagedit-kept-note").find(fs::path(file.Path()).filename()),
            std::string::npos)
      << "the note names the new pair";
}

// What a kill leaves beside the whole pair W kept before: a pair T that is newer (unless told
// otherwise), made by hand. --recover takes W and names T when it passed over it; the tidying
// removes only colours whose page never came, once nobody holds them.
TEST(KeptPairs, ATornPairIsPassedOverForTheNewestWholeOne) {
  enum Leaves { PageAndColours, ColoursOnly, PageOnly };
  const struct {
    const char* Name;
    Leaves Files;
    bool OtherColours, CutOff, Older;
    bool PassedOver, ColoursTidied;
  } cases[] = {
      {"new colours beside the old page (an earlier version killed between the renames)",
       PageAndColours, true, false, false, true, false},
      {"colours cut off", PageAndColours, false, true, false, true, false},
      {"colours whose page never took its name (killed between the renames)", ColoursOnly, false,
       false, false, false, true},
      {"a page without colours", PageOnly, false, false, false, false, false},
      {"a torn pair older than the whole one", PageAndColours, true, false, true, false, false},
  };
  for (const auto& torn : cases) {
    SCOPED_TRACE(torn.Name);
    ScratchDirectory folder;
    const fs::path elsewhere = folder.Path() / "elsewhere", kept = folder.Path() / "kept";
    const std::string whole = KeptPage(kept, 3);
    const std::string model = KeptPage(elsewhere, 4), other = KeptPage(elsewhere, 9);
    // ESC in the name: the line that names it must not reach the terminal as a command.
    const std::string page = (kept / "pagedit-20990101-000000-1\x1b.vrn").string();
    if (torn.Files != ColoursOnly) fs::copy_file(model, page);
    if (torn.Files != PageOnly) {
      const std::string colours = TextOf(Colours(torn.OtherColours ? other : model));
      WriteText(Colours(page), torn.CutOff ? colours.substr(0, 60) : colours);
      const auto written = fs::last_write_time(Colours(whole));
      fs::last_write_time(Colours(page),
                          written + (torn.Older ? -std::chrono::hours(1) : std::chrono::hours(1)));
    }
    const NewestKeptPage newest = NewestRecoveryFile(kept.string());
    EXPECT_EQ(newest.Path, whole);
    EXPECT_EQ(newest.PassedOver,
              torn.PassedOver ? std::vector<std::string>{page} : std::vector<std::string>{});

    Surface screen;
    ScriptDevice device(screen, Script{});
    EditorState state(screen, device, PaintToolsInCycle);
    SessionOptions options;
    options.Recover = "";
    options.RecoverFrom = kept.string();
    EditingSession session(state, options);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(session.Begin());
    const std::string said = testing::internal::GetCapturedStderr();
    RestoreSignals();
    EXPECT_EQ(screen.getpixel(300, 200), 3);
    EXPECT_EQ(said, torn.PassedOver
                        ? "pagedit: " + TerminalSafe(page) + ": a damaged kept page, passed over\n"
                        : "");

    TidyRecoveryDirectory(kept.string());
    EXPECT_EQ(fs::exists(page), torn.Files != ColoursOnly);
    EXPECT_EQ(fs::exists(Colours(page)), torn.Files != PageOnly && !torn.ColoursTidied);
    EXPECT_EQ(OpenKept(whole).Colour, 3);
  }
}

// flock locks belong to the open file, so two RecoveryFile objects of one process hold against
// each other as two programs do.
TEST(KeptPairs, AKeptPageIsHeldByTheProgramThatKeepsIt) {
  ScratchDirectory folder;
  const std::string directory = folder.Path().string();
  auto first = std::make_unique<RecoveryFile>(directory);
  std::string error;
  ASSERT_TRUE(first->Write(PageOf(3), StandardSettings(), "elso", "", error)) << error;
  const std::string held = first->Path(), held_page = TextOf(held),
                    held_colours = TextOf(Colours(held));
  RecoveryFile second(directory);
  EXPECT_EQ(second.Adopt(held, PageOf(3), StandardSettings(), "elso", ""),
            RecoveryFile::Adoption::HeldByAnother);
  EXPECT_EQ(second.Path(), "");
  ASSERT_TRUE(second.Write(PageOf(3), StandardSettings(), "elso", "", error)) << error;
  EXPECT_NE(second.Path(), held);
  // Pages kept by programs that have ended fill the folder's count: the held pair is not pruned.
  for (std::size_t page = 0; page < KeptPages; ++page) KeptPage(folder.Path(), 7);
  TidyRecoveryDirectory(directory);
  second.Remove();
  EXPECT_EQ(TextOf(held), held_page);
  EXPECT_EQ(TextOf(Colours(held)), held_colours);
  EXPECT_FALSE(fs::exists(Colours(second.Path())));

  RecoveryFile elsewhere((folder.Path() / "elsewhere").string());
  EXPECT_EQ(elsewhere.Adopt(held, PageOf(3), StandardSettings(), "elso", ""),
            RecoveryFile::Adoption::OtherFolder);
  first.reset();
  RecoveryFile third(directory);
  EXPECT_EQ(third.Adopt(held, PageOf(3), StandardSettings(), "elso", ""),
            RecoveryFile::Adoption::Adopted);
  third.Remove();
  EXPECT_FALSE(fs::exists(held));
}

// Two sessions given one kept page: the first keeps it, the second says so and keeps a copy at
// once, and each session's end leaves the other's page as it was.
TEST(KeptPairs, TwoSessionsOfOneKeptPageKeepTwo) {
  ScratchDirectory folder;
  const std::string kept = KeptPage(folder.Path(), 6);
  SessionOptions options;
  options.RecoveryDirectory = folder.Path().string();
  options.Recover = kept;
  struct Editor {
    Surface screen;
    ScriptDevice device{screen, Script{}};
    EditorState state{screen, device, PaintToolsInCycle};
    EditingSession session;
    explicit Editor(const SessionOptions& options) : session(state, options) {}
  };
  Editor first(options), second(options);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(first.session.Begin());
  ASSERT_TRUE(second.session.Begin());
  const std::string said = testing::internal::GetCapturedStderr();
  RestoreSignals();
  EXPECT_EQ(said, "pagedit: " + kept +
                      " is kept by another pagedit; this one keeps its page as a copy\n");
  const std::vector<std::string> pairs = KeptPairsIn(folder.Path());
  ASSERT_EQ(pairs.size(), 2u);
  const std::string copy = pairs[0] == kept ? pairs[1] : pairs[0];
  EXPECT_EQ(OpenKept(copy).Colour, 6);
  testing::internal::CaptureStderr();
  second.session.End();
  first.session.End();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "pagedit: the unsaved page is kept in " + copy +
                " (pagedit --recover opens it)\npagedit: the unsaved page is kept in " + kept +
                " (pagedit --recover opens it)\n");
  EXPECT_EQ(OpenKept(kept).Colour, 6);
  EXPECT_EQ(OpenKept(copy).Colour, 6);
}

// The file a page is bound to, as the system names it, comes back with the page; one that is no
// absolute path is recorded as none, so that the kept page stays one that opens.
TEST(KeptPairs, TheColoursNameTheFileThePageIsBoundTo) {
  const struct {
    const char* Name;
    std::string Bound, Recorded;
  } cases[] = {
      {"a UTF-8 path", "/home/anna/k\xc3\xa9pek.vrn", "/home/anna/k\xc3\xa9pek.vrn"},
      {"bytes that are no UTF-8", "/tmp/\xff\xfe.vrn", "/tmp/\xff\xfe.vrn"},
      {"no file", "", ""},
      {"a name that is no absolute path", "kepek.vrn", ""},
  };
  for (const auto& bound : cases) {
    SCOPED_TRACE(bound.Name);
    ScratchDirectory folder;
    const std::string kept = KeptPage(folder.Path(), 2, bound.Bound);
    const std::string colours = TextOf(Colours(kept));
    EXPECT_EQ(colours.substr(colours.rfind('\n', colours.size() - 2) + 1, 5), "file ")
        << "the file line comes last";
    const Opened opened = OpenKept(kept);
    EXPECT_EQ(opened.Colour, 2);
    EXPECT_EQ(opened.BoundFile, bound.Recorded);
  }
}

// The file line as an earlier version (none), a later one (lines after it) or damage leaves it.
TEST(KeptPairs, AFileLineThatNamesNoPathIsDamage) {
  const struct {
    const char* Name;
    std::string FileLine;
    bool Opens;
    std::string Bound;
  } cases[] = {
      {"none, as earlier versions keep pages", "", true, ""},
      {"an empty one", "file \n", true, ""},
      {"one with a line after it", "file 2f61\nmore 1\n", true, "/a"},
      {"an odd count of digits", "file 2f6\n", false, ""},
      {"letters that are no digits", "file 2fzz\n", false, ""},
      {"a path that is not absolute", "file 6162\n", false, ""},
      {"a path with a NUL in it", "file 2f0062\n", false, ""},
  };
  for (const auto& line : cases) {
    SCOPED_TRACE(line.Name);
    ScratchDirectory folder;
    const std::string kept = KeptPage(folder.Path(), 2);
    std::string colours = TextOf(Colours(kept));
    colours.replace(colours.rfind("file "), std::string::npos, line.FileLine);
    WriteText(Colours(kept), colours);
    const Opened opened = OpenKept(kept);
    EXPECT_EQ(opened.Colour, line.Opens ? 2 : -1);
    EXPECT_EQ(opened.BoundFile, line.Bound);
  }
}

}  // namespace
}  // namespace pagedit
