// The rules under the undo steps and the kept pages: the row packing, a signal that ends the
// program keeping its page, kept pages that are refused, and what the kept folder holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "backends/script/script_device.h"
#include "drawing/paint_tools.h"
#include "editor/pointer.h"
#include "host/exit_signals.h"
#include "host/host_files.h"
#include "loop/startup.h"
#include "loop/state_listing.h"
#include "session/editing_session.h"
#include "session/page_view.h"
#include "session/recovery_files.h"
#include "session/row_codec.h"
#include "session/window_title.h"
#include "tests/documents_files.h"
#include "tests/scripted_session.h"
#include "tests/session_run.h"

namespace pagedit {
namespace {
namespace fs = std::filesystem;

std::vector<std::uint8_t> RunOf(std::size_t length, std::uint8_t colour) {
  return std::vector<std::uint8_t>(length, colour);
}

TEST(RowPacking, GivesBackWhatItPackedInNoMoreBytes) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> noise(ScreenWidth * 8);
  for (auto& pixel : noise) pixel = static_cast<std::uint8_t>(random() % 16);
  std::vector<std::uint8_t> mixed = RunOf(20, 3);
  mixed.insert(mixed.end(), 70000, 0);  // a run longer than one long run holds
  mixed.push_back(15);
  const struct {
    const char* Name;
    std::vector<std::uint8_t> Pixels;
    std::size_t MostBytes;
  } cases[] = {
      {"nothing", {}, 0},
      {"one pixel", {9}, 1},
      {"a short run", RunOf(15, 4), 1},
      {"a long run", RunOf(16, 4), 3},
      {"a page of one colour", RunOf(ScreenWidth * ScreenHeight, 7), 3 * 5},
      {"noise", noise, noise.size()},
      {"runs of every length", mixed, 10},
  };
  for (const auto& packing : cases) {
    SCOPED_TRACE(packing.Name);
    const auto packed = PackRows(packing.Pixels);
    EXPECT_LE(packed.size(), packing.MostBytes);
    std::vector<std::uint8_t> unpacked(packing.Pixels.size(), 99);
    ASSERT_TRUE(UnpackRows(packed, unpacked));
    EXPECT_EQ(unpacked, packing.Pixels);
  }
}

TEST(RowPacking, RefusesBytesThatDoNotFill) {
  std::vector<std::uint8_t> out(10);
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {0x15}, {0x1F}, {0x10, 0x20}, {0x10, 11, 0}, {0x1A, 0x11}};
  for (const auto& bytes : damaged) EXPECT_FALSE(UnpackRows(bytes, out));
}

class KeptPageTest : public SessionRunTest {
 protected:
  // Types "AH", then SIGTERM comes from the script's state command, in the middle of the run.
  int RunTypingUntilSigterm(const SessionOptions& options) {
    std::string error;
    auto script = ParseScript(
        "passes 1\ntext AH\npasses 3\nstate " + (folder_ / "state.json").string() + "\npasses 5\n",
        "sigterm", error);
    if (!script) {
      ADD_FAILURE() << error;
      return -1;
    }
    Surface screen;
    ScriptDevice device(screen, std::move(*script));
    EditorState state(screen, device, PaintToolsInCycle);
    EditingSession session(state, options);
    device.SetStateSource([&state] {
      raise(SIGTERM);
      return ListStateVariables(state);
    });
    StartupOptions startup;
    startup.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
    return RunEditingSession(session, startup);
  }
};

// A script that types A, waits past the autosave, types H, looks (state), saves with SAVE VRN
// and ends with Esc.
constexpr const char* AutosavedThenSaved =
    "passes 1\ntext A\npasses 2\nwait 31000\nkey Enter\ntext H\npasses 3\nstate -\n"
    "mouse 270 470\npress left\nrelease left\npasses 2\nkey Esc\npasses 1\n";

// An autosave leaves the note at once, so a start after kill -9 says a page was kept; a session
// that then saves its page takes back all it kept, note and page.
TEST_F(KeptPageTest, AutosaveLeavesTheNoteAndASavedEndTakesItBack) {
  SessionOptions options;
  options.RecoveryDirectory = (folder_ / "kept").string();
  const fs::path killed_here = folder_ / "as-kill-9-left-it";
  const Run run = RunSession(AutosavedThenSaved, options, [&] {
    fs::copy(folder_ / "kept", killed_here, fs::copy_options::recursive);
  });
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Said, "");
  EXPECT_TRUE(TakeKeptNote(killed_here.string()));
  const auto autosaved = NewestRecoveryFile(killed_here.string()).Path;
  ASSERT_TRUE(autosaved);
  Surface reopened;
  ScriptDevice idle(reopened, Script{});
  EditorState again(reopened, idle, PaintToolsInCycle);
  std::string bound_file, error;
  ASSERT_TRUE(LoadRecoveryFile(again, *autosaved, bound_file, error)) << error;
  EXPECT_EQ(reopened.getpixel(15, 33), 12);  // the A
  EXPECT_EQ(reopened.getpixel(13, 43), 0);   // no H below it
  EXPECT_EQ(NamesIn(folder_ / "kept"), std::vector<std::string>{});
}

// The first start in a window after a page was kept says so in the title until the first key,
// and takes the note: the start after it has the page's own title from the beginning.
TEST_F(KeptPageTest, TheStartAfterAPageWasKeptSaysSoUntilTheFirstKey) {
  SessionOptions options;
  options.RecoveryDirectory = (folder_ / "kept").string();
  options.ShowKeptNote = true;
  RecoveryFile kept(options.RecoveryDirectory);
  std::string error;
  ASSERT_TRUE(kept.Write(PageOf(3), StandardSettings(), "oldal", "", error)) << error;
  const auto with_note = [](const std::string& title) {
    return title.find("an unsaved page was kept") != std::string::npos;
  };
  // A key that changes nothing, so that nothing is kept again.
  const char* one_key = "passes 2\nkey Up\npasses 2\nkey Esc\npasses 1\n";
  const Run first = RunSession(one_key, options);
  ASSERT_GE(first.Titles.size(), 2u);
  EXPECT_EQ(first.Titles.front(),
            "vrn.vrn \u2014 an unsaved page was kept: pagedit --recover opens it \u2014 pagedit");
  EXPECT_FALSE(with_note(first.Titles.back()));
  const Run second = RunSession(one_key, options);
  ASSERT_FALSE(second.Titles.empty());
  EXPECT_FALSE(with_note(second.Titles.front()));
  // The mouse alone keeps the note up: a dab of the brush shows the mark beside it.
  ASSERT_TRUE(kept.Write(PageOf(4), StandardSettings(), "oldal", "", error)) << error;
  const Run painted = RunSession(
      "mouse 593 478\npasses 1\npress left\npasses 1\nrelease left\npasses 1\n"
      "mouse 128 108\npress left\npasses 1\nrelease left\npasses 2\nbreak\npasses 1\n",
      options);
  ASSERT_FALSE(painted.Titles.empty());
  EXPECT_TRUE(with_note(painted.Titles.back()));
  EXPECT_NE(painted.Titles.back().find("vrn.vrn \u2022 modified"), std::string::npos);
}

// The title names the file SAVE VRN saves to as the folder has it: a page from a DOS disk in
// capitals, whatever the case NAME: has.
TEST_F(KeptPageTest, TheTitleNamesThePagesFileAsTheFolderHasIt) {
  std::ofstream(folder_ / "LEVEL.VRN", std::ios::binary).write("\0\0", 2);
  SessionOptions options;
  options.OpenPage = "level.vrn";
  const Run run = RunSession("passes 2\nkey Esc\npasses 1\n", options);
  ASSERT_FALSE(run.Titles.empty());
  EXPECT_EQ(run.Titles.back().rfind("LEVEL.VRN \u2014 text", 0), 0u) << run.Titles.back();
}

// A kept page opened from another folder stays the user's file there: a session that saves it
// and ends takes back only what it kept itself.
TEST_F(KeptPageTest, APageOpenedFromAnotherFolderIsNotTakenBack) {
  RecoveryFile elsewhere((folder_ / "elsewhere").string());
  std::string error;
  ASSERT_TRUE(elsewhere.Write(PageOf(3), StandardSettings(), "oldal", "", error)) << error;
  SessionOptions options;
  options.RecoveryDirectory = (folder_ / "kept").string();
  options.Recover = elsewhere.Path();
  const Run run = RunSession(
      "passes 1\nmouse 270 470\npress left\nrelease left\npasses 2\nkey Esc\npasses 1\n", options);
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Said, "");
  EXPECT_TRUE(fs::exists(folder_ / "oldal.vrn"));
  EXPECT_TRUE(fs::exists(elsewhere.Path()));
  EXPECT_TRUE(fs::exists(elsewhere.Path() + ".colours"));
}

// A page kept while the program goes on (a browser tab hidden) is the page as the last pass
// left it, opened as --recover opens it; once the page is saved, the next keeping removes it.
TEST_F(KeptPageTest, KeepingWhileRunningKeepsTheUnsavedPageAndRemovesTheSavedOne) {
  std::string error;
  auto script = ParseScript(
      "passes 1\ntext A\npasses 3\nstate -\nmouse 270 470\npress left\nrelease left\n"
      "passes 3\nstate -\npasses 1\n",
      "keeping", error);
  ASSERT_TRUE(script) << error;
  Surface screen;
  ScriptDevice device(screen, std::move(*script));
  EditorState state(screen, device, PaintToolsInCycle);
  SessionOptions options;
  options.RecoveryDirectory = (folder_ / "kept").string();
  EditingSession session(state, options);
  // At each look: the colour at the A's first pixel in the page kept then, -1 for none.
  std::vector<int> kept;
  device.SetStateSource([&] {
    const auto path =
        session.KeepAsAtEnd() ? NewestRecoveryFile(options.RecoveryDirectory).Path : std::nullopt;
    Surface reopened;
    ScriptDevice idle(reopened, Script{});
    EditorState again(reopened, idle, PaintToolsInCycle);
    std::string bound_file, load_error;
    kept.push_back(path && LoadRecoveryFile(again, *path, bound_file, load_error)
                       ? reopened.getpixel(15, 33)
                       : -1);
    return ListStateVariables(state);
  });
  StartupOptions startup;
  startup.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunEditingSession(session, startup), 0);
  testing::internal::GetCapturedStdout();
  fs::current_path(previous);
  EXPECT_EQ(kept, (std::vector<int>{12, -1}));
  EXPECT_EQ(NamesIn(folder_ / "kept"), std::vector<std::string>{});
}

// Neither HOME nor XDG_STATE_HOME: the folder comes from the password database. With no folder
// at all a window's unsaved page costs one line, and SIGTERM still ends the program with 143.
TEST_F(KeptPageTest, WithoutAFolderSigtermStillEndsWith143) {
  const char* home = std::getenv("HOME");
  const std::string saved_home = home ? home : "";
  unsetenv("HOME");
  unsetenv("XDG_STATE_HOME");
  const std::string fallback = DefaultRecoveryDirectory();
  if (home) setenv("HOME", saved_home.c_str(), 1);
  EXPECT_TRUE(fallback.ends_with("/.local/state/pagedit")) << fallback;
  SessionOptions window_without_folder;
  window_without_folder.TellsWhenNotKept = true;
  EXPECT_EXIT(std::exit(RunTypingUntilSigterm(window_without_folder)),
              testing::ExitedWithCode(128 + SIGTERM), "the unsaved page cannot be kept: no folder");
}

// nohup: a hang-up ignored when the program started stays ignored; the others are caught.
TEST(ExitSignals, AnIgnoredSignalStaysIgnored) {
  constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction before[3]{}, after[3]{}, ignore{};
  ignore.sa_handler = SIG_IGN;
  for (int index = 0; index < 3; ++index) sigaction(Signals[index], nullptr, &before[index]);
  sigaction(SIGHUP, &ignore, nullptr);
  CatchExitSignals();
  for (int index = 0; index < 3; ++index) sigaction(Signals[index], &before[index], &after[index]);
  EXPECT_NE(after[0].sa_handler, SIG_DFL);
  EXPECT_NE(after[1].sa_handler, SIG_DFL);
  EXPECT_EQ(after[2].sa_handler, SIG_IGN);
}

// With the kept folder in a working folder, the user's own files stay as they were, however
// many pages are kept and pruned, and however much they look like pagedit's.
TEST_F(KeptPageTest, TheFolderChangesOnlyWhatItKept) {
  const std::string screen_file("\x07\x00\x0E\x00\x2C\x01\xC8\x00\xC8\x00", 10);
  const std::map<std::string, std::string> users_files = {
      {"kept", "my notes\n"},
      {"pagedit-kept-note", "my other notes\n"},
      {"pagedit-chapter01.vrn", screen_file},
      {"pagedit-0001.vrn", screen_file},
      {"pagedit-0002.vrn", screen_file},
      {"pagedit-0002.vrn.colours", "my colours\n"},
  };
  for (const auto& [name, bytes] : users_files)
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  // What a killed writer left: a kept page's colours without their page, a temporary file that
  // nobody holds.
  std::ofstream(folder_ / "pagedit-0003.vrn.colours") << "pagedit kept page\nname 00\n";
  auto killed = std::make_unique<ReplacementFile>();
  BeginReplacement(*killed, (folder_ / "pagedit-0004.vrn").string());
  close(killed->Descriptor);
  ReleaseGuard(killed->Guard);
  ASSERT_TRUE(fs::exists(killed->TemporaryName));
  TidyRecoveryDirectory(folder_.string());
  EXPECT_FALSE(fs::exists(folder_ / "pagedit-0003.vrn.colours"));
  EXPECT_FALSE(fs::exists(killed->TemporaryName));
  std::vector<std::string> kept;
  for (int page = 0; page < 25; ++page) {
    RecoveryFile file(folder_.string());
    std::string error;
    ASSERT_TRUE(file.Write(PageOf(static_cast<std::uint8_t>(page % 16)), StandardSettings(),
                           "oldal", "", error))
        << error;
    kept.push_back(file.Path());
  }
  EXPECT_FALSE(TakeKeptNote(folder_.string())) << "the user's file of the note's name is no note";
  for (const auto& [name, bytes] : users_files) {
    std::ifstream file(folder_ / name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), bytes) << name;
  }
  for (std::size_t page = kept.size() - KeptPages; page < kept.size(); ++page)
    EXPECT_TRUE(fs::exists(kept[page]));
  EXPECT_EQ(NamesIn(folder_).size(), users_files.size() + 2 * KeptPages)
      << "the user's and the kept pairs, no note";
  EXPECT_EQ(NewestRecoveryFile(folder_.string()).Path, kept.back());
}

// The newest page is the one kept last, not the last by name, and the page just kept survives
// the pruning when the clock was set back after the others were kept.
TEST_F(KeptPageTest, ThePageKeptLastIsTheNewestWhateverTheClock) {
  const fs::path elsewhere = folder_ / "elsewhere";
  RecoveryFile model(elsewhere.string());
  std::string error;
  ASSERT_TRUE(model.Write(PageOf(1), StandardSettings(), "regi", "", error)) << error;
  const auto in_an_hour = fs::file_time_type::clock::now() + std::chrono::hours(1);
  for (int page = 0; page < static_cast<int>(KeptPages); ++page) {
    const std::string stem =
        (folder_ / ("pagedit-99991231-235959-1-" + std::to_string(page))).string();
    fs::copy_file(model.Path(), stem + ".vrn");
    fs::copy_file(model.Path() + ".colours", stem + ".vrn.colours");
    fs::last_write_time(stem + ".vrn.colours", in_an_hour + std::chrono::seconds(page));
  }
  RecoveryFile latest(folder_.string());
  ASSERT_TRUE(latest.Write(PageOf(2), StandardSettings(), "uj", "", error)) << error;
  EXPECT_TRUE(fs::exists(latest.Path()));
  EXPECT_EQ(NewestRecoveryFile(folder_.string()).Path, latest.Path());
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(folder_))
    pages += entry.path().extension() == ".vrn";
  EXPECT_EQ(pages, static_cast<int>(KeptPages));
}

// A file size limit while a kept page is written over: the pair written before stays as it was,
// no temporary file is left, and the reason is the limit's own.
TEST_F(KeptPageTest, AFileSizeLimitLeavesTheEarlierPair) {
  RecoveryFile file(folder_.string());
  std::string error;
  ASSERT_TRUE(file.Write(PageOf(3), StandardSettings(), "elso", "", error)) << error;
  const auto bytes_of = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::vector<std::string> names_before = NamesIn(folder_);
  const std::string page_before = bytes_of(file.Path()),
                    colours_before = bytes_of(file.Path() + ".colours");
  std::vector<std::uint8_t> stripes(PageSize);  // a record for every other pixel
  for (std::size_t pixel = 0; pixel < stripes.size(); ++pixel)
    stripes[pixel] = static_cast<std::uint8_t>(pixel % 2 + 1);
  const bool written = [&] {
    const FileSizeLimit limit(100'000, SIG_IGN);
    return file.Write(stripes, StandardSettings(), "masodik", "", error);
  }();
  EXPECT_FALSE(written);
  EXPECT_EQ(error, std::strerror(EFBIG));
  EXPECT_EQ(NamesIn(folder_), names_before);
  EXPECT_EQ(bytes_of(file.Path()), page_before);
  EXPECT_EQ(bytes_of(file.Path() + ".colours"), colours_before);
}

// SIGTERM while the page has changes: the program ends with 128 + 15 at its next wait, the page
// kept. The signal is raised from the script's state command, in the middle of the run.
TEST_F(KeptPageTest, SigtermKeepsThePage) {
  SessionOptions kept_in_folder;
  kept_in_folder.RecoveryDirectory = (folder_ / "kept").string();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = RunTypingUntilSigterm(kept_in_folder);
  testing::internal::GetCapturedStdout();
  const std::string said = testing::internal::GetCapturedStderr();
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) signal(signal_number, SIG_DFL);
  EXPECT_EQ(code, 128 + SIGTERM);
  EXPECT_NE(said.find("the unsaved page is kept in"), std::string::npos) << said;
  const auto kept = NewestRecoveryFile((folder_ / "kept").string()).Path;
  ASSERT_TRUE(kept);
  Surface reopened;
  ScriptDevice idle(reopened, Script{});
  EditorState again(reopened, idle, PaintToolsInCycle);
  std::string bound_file, error;
  ASSERT_TRUE(LoadRecoveryFile(again, *kept, bound_file, error)) << error;
  EXPECT_EQ(reopened.getpixel(15, 33), 12);  // the A's top
}

// A kept page whose colours or screen file are damaged is refused, and nothing is drawn.
TEST_F(KeptPageTest, DamagedKeptPagesAreRefused) {
  const std::string good_colours = [] {
    std::string text = "pagedit kept page\nname 6f6c64616c\nbackground 7\npalette";
    for (int entry = 0; entry < 16; ++entry) {
      text += ' ';
      text += std::to_string(entry);
    }
    text += "\nhardware";
    for (int number = 0; number < 3 * HardwareColourCount; ++number) text += " 1";
    return text + "\n";
  }();
  const std::string good_page("\x07\x00\x0E\x00\x2C\x01\xC8\x00\xC8\x00", 10);
  const struct {
    const char* Name;
    std::string Colours, Page;
    bool Opens;
  } cases[] = {
      {"whole", good_colours, good_page, true},
      {"no colours beside it", "", good_page, false},
      {"another first line",
       [&] {
         std::string text = good_colours;
         text.replace(0, 17, "pagedit");
         return text;
       }(),
       good_page, false},
      {"a palette entry too large",
       [&] {
         std::string text = good_colours;
         text.replace(text.find("palette 0"), 9, "palette 999");
         return text;
       }(),
       good_page, false},
      {"a background beyond the sixteen colours",
       [&] {
         std::string text = good_colours;
         text.replace(text.find("background 7"), 12, "background 16");
         return text;
       }(),
       good_page, false},
      {"a hardware level beyond 63",
       [&] {
         std::string text = good_colours;
         text.replace(text.find("hardware 1"), 10, "hardware 64");
         return text;
       }(),
       good_page, false},
      {"cut off before the hardware line", good_colours.substr(0, good_colours.find("hardware")),
       good_page, false},
      {"a name longer than NAME: holds",
       [&] {
         std::string text = good_colours;
         text.replace(text.find("6f6c64616c"), 10, std::string(42, '6'));
         return text;
       }(),
       good_page, false},
      {"a cut-off screen file", good_colours, good_page.substr(0, 7), false},
      {"a screen file not written with the colours", good_colours + "page 0123456789abcdef\n",
       good_page, false},
      {"a damaged fingerprint", good_colours + "page 01234567\n", good_page, false},
  };
  for (const auto& kept : cases) {
    SCOPED_TRACE(kept.Name);
    const fs::path page = folder_ / "pagedit-1.vrn";
    std::ofstream(page, std::ios::binary) << kept.Page;
    fs::remove(folder_ / "pagedit-1.vrn.colours");
    if (!kept.Colours.empty())
      std::ofstream(folder_ / "pagedit-1.vrn.colours", std::ios::binary) << kept.Colours;
    Surface screen;
    screen.initgraph();
    ScriptDevice idle(screen, Script{});
    EditorState state(screen, idle, PaintToolsInCycle);
    std::string bound_file, error;
    EXPECT_EQ(LoadRecoveryFile(state, page.string(), bound_file, error), kept.Opens) << error;
    EXPECT_EQ(screen.getpixel(250, 200), kept.Opens ? 14 : 0);
    EXPECT_EQ(state.Documents.FileName, kept.Opens ? "oldal" : "");
  }
}

// LOAD VRN and L RPG hold the page to the file they drew: unmodified when the page is what the
// file gives on a NEW page, modified when a letter typed before stays beside what it drew. The
// file holds a band of yellow on background 0, so it draws nothing over the letter. With NAME:
// cleared after, a .vrn is still the file SAVE VRN and LOAD VRN take, an .rpg no longer one that
// a button reaches (L RPG takes mok.rpg then), loaded or opened as `pagedit vrn.rpg` opens it.
TEST(SavedPage, ALoadHoldsThePageToItsFile) {
  const std::string band("\x00\x00\x0E\x00\x2C\x01\xC8\x00\xC8\x00", 10);
  const std::string name_vrn =
      "mouse 450 476\npress left\nrelease left\nwait 100\ntext vrn\nkey Enter\npasses 2\n";
  const std::string clear_name =
      "mouse 450 476\npress left\nrelease left\nwait 100\nkey Esc\nmouse 300 300\npasses 2\n";
  constexpr int Opened = 0;  // no button: the page is opened as the program's argument
  const struct {
    const char* Name;
    const char* File;
    int ButtonX;
    bool TypedFirst, NameCleared, Modified;
  } cases[] = {
      {"LOAD VRN onto a fresh page", "vrn.vrn", 190, false, false, false},
      {"LOAD VRN over a letter", "vrn.vrn", 190, true, false, true},
      {"L RPG onto a fresh page", "mok.rpg", 30, false, false, false},
      {"L RPG over a letter", "mok.rpg", 30, true, false, true},
      {"LOAD VRN, NAME: cleared", "vrn.vrn", 190, false, true, false},
      {"L RPG of vrn.rpg, NAME: cleared", "vrn.rpg", 30, false, true, true},
      {"vrn.rpg opened, NAME: cleared", "vrn.rpg", Opened, false, true, true},
      {"vrn.vrn opened, NAME: cleared", "vrn.vrn", Opened, false, true, false},
  };
  for (const auto& load : cases) {
    SCOPED_TRACE(load.Name);
    ScratchDirectory folder;
    std::ofstream(load.File, std::ios::binary) << band;
    const bool rpg_of_name = load.ButtonX != Opened && std::string(load.File) == "vrn.rpg";
    std::string script = std::string("passes 1\n") + (load.TypedFirst ? "text H\npasses 2\n" : "") +
                         (rpg_of_name ? name_vrn : "");
    if (load.ButtonX != Opened)
      script +=
          "mouse " + std::to_string(load.ButtonX) + " 470\npress left\nrelease left\npasses 2\n";
    if (load.NameCleared) script += clear_name;
    std::string error;
    auto parsed = ParseScript(script, "load", error);
    ASSERT_TRUE(parsed) << error;
    SessionOptions options;
    if (load.ButtonX == Opened) options.OpenPage = load.File;
    ScriptedSession editor(std::move(*parsed), options);
    ASSERT_EQ(editor.Run(), 0);
    EXPECT_EQ(editor.screen.getpixel(250, 200), 14);
    EXPECT_EQ(editor.screen.getpixel(13, 33) == 12, load.TypedFirst);
    EXPECT_EQ(editor.state.Documents.FileName, load.NameCleared ? "" : std::string(load.File, 3));
    EXPECT_EQ(editor.session.Modified(), load.Modified);
  }
}

// A row compared where it stands answers as the row read out: wherever the Pointer stands (on
// the page, at the top left corner the driver reaches, against the screen's right and bottom
// edges) and with the grid lines shown or not,
// the row read out is the row, and a pixel changed anywhere in it, under the sprite too, is not.
TEST(PageView, ARowComparedInPlaceIsTheRowReadOut) {
  Surface screen;
  ScriptDevice device(screen, Script{});
  EditorState state(screen, device, PaintToolsInCycle);
  StartupOptions startup;
  startup.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
  ASSERT_TRUE(StartUp(state, startup));
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) screen.putpixel(x, y, (7 * x + y) % 16);
  const std::pair<int, int> places[] = {{300, 200}, {4, 4}, {623, 463}};
  for (auto [pointer_x, pointer_y] : places)
    for (std::int16_t grid_state : {GridHidden, GridShown}) {
      SCOPED_TRACE(std::to_string(pointer_x) + "," + std::to_string(pointer_y) +
                   (grid_state == GridShown ? ", grid lines" : ""));
      state.Colours.HorizontalGridState = state.Colours.VerticalGridState = grid_state;
      state.Pointer.PointerX = static_cast<std::int16_t>(pointer_x);
      state.Pointer.PointerY = static_cast<std::int16_t>(pointer_y);
      DrawPointer(state);
      ASSERT_TRUE(PointerDrawn(state));
      GridPattern grid;
      for (int y : {pointer_y - 1, pointer_y, pointer_y + 9, pointer_y + 16, pointer_y + 17}) {
        if (y >= ScreenHeight) continue;  // below the screen
        std::vector<std::uint8_t> row(ScreenWidth);
        ReadPageRow(state, grid, true, y, row.data());
        EXPECT_TRUE(PageRowIs(state, grid, true, y, row.data())) << "row " << y;
        for (int x :
             {0, std::max(pointer_x, 0), pointer_x + 8, std::min(pointer_x + 16, 639), 639}) {
          row[x] ^= 1;
          EXPECT_FALSE(PageRowIs(state, grid, true, y, row.data())) << x << "," << y;
          row[x] ^= 1;
        }
      }
      ErasePointer(state);
    }
}

// The page named to --recover is shown escaped in the line that refuses it: a name from outside
// never reaches the terminal as commands.
TEST_F(KeptPageTest, ARefusedNameIsShownEscaped) {
  Surface screen;
  ScriptDevice device(screen, Script{});
  EditorState state(screen, device, PaintToolsInCycle);
  SessionOptions options;
  options.RecoveryDirectory = folder_.string();
  options.Recover = (folder_ / "\x1b]0;owned\x07.vrn").string();
  EditingSession session(state, options);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(session.Begin());
  const std::string said = testing::internal::GetCapturedStderr();
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) signal(signal_number, SIG_DFL);
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  EXPECT_EQ(said.rfind("pagedit: " + folder_.string() + "/\\e]0;owned\\x07.vrn: ", 0), 0u) << said;
}

}  // namespace
}  // namespace pagedit
