// The page and the file it belongs to, when the folder around it changes: names NAME: cannot
// hold, a twin of the name in other capitals, another program writing, replacing or removing the
// file, a second editor saving over it, and NEW or a load over unsaved changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "session/recovery_files.h"
#include "tests/documents_files.h"
#include "tests/session_run.h"

namespace pagedit {
namespace {

// A release over a toolbar button, the Pointer moved there first.
std::string Click(int x, int y) {
  return "mouse " + std::to_string(x) + " " + std::to_string(y) +
         "\npasses 2\npress left\nrelease left\npasses 2\n";
}
const std::string SaveVrn = Click(270, 470), LoadVrn = Click(190, 470), New = Click(620, 470);
// What the script's state commands do between passes: the world acting on the folder.
constexpr const char* Look = "state look.json\n";
constexpr const char* End = "key Esc\npasses 1\n";

class PageFileTest : public SessionRunTest {
 protected:
  // A band of yellow on background 0, and another page with a red one.
  const Bytes band_ = ScreenFileBytes(0, {{14, 300, 200, 200}});
  const Bytes other_ = ScreenFileBytes(0, {{4, 300, 250, 200}});

  SessionOptions Options(const std::string& page = "") {
    SessionOptions options;
    options.RecoveryDirectory = (folder_ / "kept").string();
    options.OpenPage = page;
    return options;
  }
  Bytes InFolder(const std::string& name) { return ReadFileBytes(folder_ / name); }
  std::vector<std::string> Kept() {
    std::vector<std::string> pages;
    if (!fs::exists(folder_ / "kept")) return pages;
    for (const std::string& name : NamesIn(folder_ / "kept"))
      if (name.ends_with(".vrn")) pages.push_back(name);
    return pages;
  }
  // The pixel (x, y) of a kept page as --recover draws it.
  static int KeptPixel(const fs::path& page, int x, int y) {
    Surface screen;
    ScriptDevice idle(screen, Script{});
    EditorState state(screen, idle, PaintToolsInCycle);
    std::string bound_file, error;
    if (!LoadRecoveryFile(state, page.string(), bound_file, error)) return -1;
    return screen.getpixel(x, y);
  }
};

// A page whose name NAME: cannot hold stays bound to its file: the title names the file, NAME:
// the nearest it can, and SAVE VRN writes the file back, not the default page beside it. A name
// typed in NAME: binds the page anew.
TEST_F(PageFileTest, APageNAMECannotNameIsSavedToItsOwnFile) {
  const std::string page = "f\xc5\x91oldal-and-a-long-tail.vrn";
  WriteFileBytes(folder_ / page, band_);
  WriteFileBytes(folder_ / "vrn.vrn", other_);
  const Run run = RunSession(
      "passes 2\nexpect Modified 0\nexpect FileName f\xc3\xb4oldal-and-a-long-t\n"
      "text A\npasses 3\n" +
          SaveVrn + "expect Modified 0\n" +
          "mouse 400 470\npasses 2\npress left\nrelease left\nwait 100\ntext masik\nkey Enter\n"
          "passes 2\n" +
          SaveVrn + End,
      Options(page));
  EXPECT_EQ(run.Code, 0) << run.Said;
  EXPECT_EQ(InFolder("vrn.vrn"), other_);
  EXPECT_NE(InFolder(page), band_);
  EXPECT_EQ(InFolder(page).size(), InFolder("masik.vrn").size());
  EXPECT_FALSE(fs::exists(folder_ / "f\xc3\xb4oldal-and-a-long-t.vrn"));
  ASSERT_FALSE(run.Titles.empty());
  EXPECT_TRUE(run.Titles.front().starts_with(page + " \xe2\x80\x94")) << run.Titles.front();
  EXPECT_EQ(run.Said, "");
}

// A twin of the name in small letters appearing after LEVEL.VRN was opened is left alone: the
// page is saved where it came from, and no third spelling is written.
TEST_F(PageFileTest, ATwinOfTheNameIsNotTakenForThePagesFile) {
  WriteFileBytes(folder_ / "LEVEL.VRN", band_);
  const Run run =
      RunSession(std::string("passes 2\n") + Look + "text A\npasses 3\n" + SaveVrn +
                     "expect Modified 0\n" + End,
                 Options("level.vrn"), [&] { WriteFileBytes(folder_ / "level.vrn", other_); });
  EXPECT_EQ(run.Code, 0) << run.Said;
  EXPECT_EQ(InFolder("level.vrn"), other_);
  EXPECT_NE(InFolder("LEVEL.VRN"), band_);
  EXPECT_EQ(NamesIn(folder_), (std::vector<std::string>{"LEVEL.VRN", "level.vrn", "look.json"}));
}

// Another program acts on the saved page's file between passes; the page is looked at again when
// the window takes the focus, at the autosave's time, and when the program ends. A file that no
// longer holds the page makes it modified, so that closing keeps it; the same bytes written
// again do not.
TEST_F(PageFileTest, AFileChangedUnderneathMakesThePageModified) {
  const struct {
    const char* Name;
    std::function<void(const fs::path&)> Act;
    bool StillHeld;
  } acts[] = {
      {"removed", [](const fs::path& file) { fs::remove(file); }, false},
      {"written over", [&](const fs::path& file) { WriteFileBytes(file, other_); }, false},
      {"replaced by a rename",
       [&](const fs::path& file) {
         WriteFileBytes(file.string() + ".new", other_);
         fs::rename(file.string() + ".new", file);
       },
       false},
      {"its folder removed", [](const fs::path& file) { fs::remove_all(file.parent_path()); },
       false},
      {"copied over with the same bytes",
       [&](const fs::path& file) {
         WriteFileBytes(file.string() + ".new", ReadFileBytes(file));
         fs::rename(file.string() + ".new", file);
       },
       true},
  };
  const struct {
    const char* Name;
    std::string Then;
  } looks[] = {
      {"the focus", "focus\npasses 2\n"},
      {"the autosave", "wait 31000\npasses 2\n"},
      {"the end", ""},
  };
  for (const auto& act : acts) {
    for (const auto& look : looks) {
      SCOPED_TRACE(std::string(act.Name) + ", seen at " + look.Name);
      fs::remove_all(folder_ / "kept");
      fs::remove_all(folder_ / "pages");
      fs::create_directories(folder_ / "pages");
      WriteFileBytes(folder_ / "pages" / "p.vrn", band_);
      const bool shown = look.Then.empty() || act.StillHeld;
      const std::string mark = shown ? "" : "expect Modified 1\n";
      const Run run =
          RunSession(std::string("passes 2\nexpect Modified 0\n") + Look + look.Then + mark + End,
                     Options("pages/p.vrn"), [&] { act.Act(folder_ / "pages" / "p.vrn"); });
      EXPECT_EQ(run.Code, 0) << run.Said;
      const std::vector<std::string> kept = Kept();
      ASSERT_EQ(kept.size(), act.StillHeld ? 0u : 1u) << run.Said;
      if (!act.StillHeld) {
        EXPECT_EQ(KeptPixel(folder_ / "kept" / kept.front(), 250, 200), 14);
      }
    }
  }
}

// Two editors on one page: a SAVE VRN over a file that another one saved since is refused once,
// with a message, and the page stays modified; a second press while the message shows writes.
TEST_F(PageFileTest, ASaveOverAFileChangedSinceAsksFirst) {
  const std::string name_field = "mouse 400 470\npasses 2\npress left\nrelease left\nwait 100\n";
  // With changes of its own, and with none: the refusal shows the page modified either way. The
  // page held to the file again by its name (another name, then its own) is still asked about.
  const struct {
    const char* Name;
    std::string Before, After;
  } ways[] = {
      {"typed", "text A\npasses 3\n", ""},
      {"as opened", "", ""},
      {"named anew", "text A\npasses 3\n",
       "focus\npasses 2\n" + name_field + "text q\nkey Enter\npasses 2\n" + name_field +
           "text p\nkey Enter\npasses 2\n"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Name);
    WriteFileBytes(folder_ / "p.vrn", band_);
    std::vector<Bytes> seen;
    const Run run =
        RunSession("passes 2\n" + way.Before + Look + way.After + SaveVrn + "expect Modified 1\n" +
                       Look + "press left\nrelease left\npasses 2\nexpect Modified 0\n" + End,
                   Options("p.vrn"), [&] {
                     if (seen.empty()) WriteFileBytes(folder_ / "p.vrn", other_);
                     seen.push_back(InFolder("p.vrn"));
                   });
    EXPECT_EQ(run.Code, 0) << run.Said;
    // Each state command and each expect looks; the third is right before the second press.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2], other_) << "the first press wrote";
    EXPECT_NE(InFolder("p.vrn"), other_);
    EXPECT_TRUE(Kept().empty());
  }
}

// A kept page knows the file it belongs to: --recover, wherever it is started, binds the page to
// it again and SAVE VRN saves it there; a page whose folder is gone belongs to no file.
TEST_F(PageFileTest, ARecoveredPageGoesBackToItsFile) {
  for (const bool folder_gone : {false, true}) {
    SCOPED_TRACE(folder_gone ? "its folder gone" : "its folder there");
    fs::remove_all(folder_ / "kept");
    fs::remove_all(folder_ / "pages");
    fs::remove(folder_ / "p.vrn");
    fs::create_directories(folder_ / "pages");
    WriteFileBytes(folder_ / "pages" / "p.vrn", band_);
    const Run typed =
        RunSession("passes 2\ntext A\npasses 3\n" + std::string(End), Options("pages/p.vrn"));
    ASSERT_EQ(Kept().size(), 1u) << typed.Said;
    if (folder_gone) fs::remove_all(folder_ / "pages");
    SessionOptions recover = Options();
    recover.Recover = "";
    recover.RecoverFrom = recover.RecoveryDirectory;
    const Run recovered = RunSession(
        "passes 2\nexpect Modified 1\n" + SaveVrn + "expect Modified 0\n" + End, recover);
    EXPECT_EQ(recovered.Code, 0) << recovered.Said;
    const fs::path saved = folder_gone ? folder_ / "p.vrn" : folder_ / "pages" / "p.vrn";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(fs::exists(folder_ / "p.vrn"), folder_gone);
    EXPECT_GT(ReadFileBytes(saved).size(), band_.size());
    EXPECT_NE(recovered.Said.find(folder_gone ? "belongs to no file" : "SAVE VRN saves it there"),
              std::string::npos)
        << recovered.Said;
  }
}

// NEW over unsaved changes keeps the page it clears, and no later keeping puts the blank page in
// its place: after the session that ends with nothing unsaved, the typed page is still kept.
TEST_F(PageFileTest, NewOverUnsavedChangesKeepsWhatItClears) {
  const Run run = RunSession(
      "passes 2\ntext A\npasses 3\n" + New + "wait 31000\npasses 2\nexpect Modified 0\n" + End,
      Options());
  EXPECT_EQ(run.Code, 0) << run.Said;
  const std::vector<std::string> kept = Kept();
  ASSERT_EQ(kept.size(), 1u) << run.Said;
  EXPECT_EQ(KeptPixel(folder_ / "kept" / kept.front(), 15, 33), 12);
  EXPECT_NE(run.Said.find("the unsaved page drawn over is kept in"), std::string::npos);
  // A load drawn over the page keeps it too; one that finds no file draws nothing and keeps
  // nothing more.
  WriteFileBytes(folder_ / "vrn.vrn", band_);
  const Run loaded = RunSession("passes 2\ntext B\npasses 3\n" + LoadVrn + End, Options());
  EXPECT_EQ(loaded.Code, 0) << loaded.Said;
  EXPECT_EQ(Kept().size(), 3u) << loaded.Said;  // the one before, the page drawn over, the end's
}

}  // namespace
}  // namespace pagedit
