// The document commands, the NAME: field and picture stamping on a started editor, in a
// scratch directory of their own: what each leaves on the screen, in the state and on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <optional>

#include "documents/document_commands.h"
#include "documents/picture_stamp.h"
#include "documents_files.h"
#include "drawing/colours.h"
#include "drawing/paint_tools.h"
#include "editor/frame.h"
#include "editor/grid_lines.h"
#include "editor/messages.h"
#include "editor/pointer.h"
#include "formats/screen_file.h"
#include "host/file_system.h"
#include "loop/main_loop.h"
#include "loop/startup.h"
#include "loop/state_listing.h"
#include "pc/key_codes.h"
#include "test_device.h"
#include "title_strip.h"

namespace pagedit {
namespace {

// Remembers every wait, and where the field's underline is each time the field waits with it
// shown: row 475 is under the glyphs, and the underline XORs the red of the name area (4) with
// 12 into 8.
class UnderlineWatch : public TestDevice {
 public:
  explicit UnderlineWatch(const Surface& screen) : screen_(screen) {}
  std::vector<int> underline_x, waits;

 protected:
  void Wait(int milliseconds) override {
    TestDevice::Wait(milliseconds);
    waits.push_back(milliseconds);
    const std::uint8_t* row = screen_.Row(475);
    for (int x = 370; x < 570; ++x)
      if (row[x] == 8) {
        underline_x.push_back(x);
        return;
      }
  }

 private:
  const Surface& screen_;
};

class Documents : public ::testing::Test {
 protected:
  Documents() : device(screen), state(screen, device, PaintToolsInCycle) {
    StartupOptions options;
    options.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
    EXPECT_TRUE(StartUp(state, options));
    RunLoopHead(state);
  }

  // The page as it stands without the Pointer.
  Surface PageWithoutPointer() {
    ErasePointer(state);
    const Surface page = screen;
    DrawPointer(state);
    return page;
  }

  // Inside the bands that SAVE VRN clears: the page itself.
  void ExpectSamePage(const Surface& before) {
    for (int y = 27; y <= 452; ++y)
      ASSERT_EQ(std::memcmp(screen.Row(y) + 7, before.Row(y) + 7, 633 - 7), 0) << "row " << y;
  }

  void ExpectSameScreen(const Surface& before) {
    for (int y = 0; y < ScreenHeight; ++y)
      ASSERT_EQ(std::memcmp(screen.Row(y), before.Row(y), ScreenWidth), 0) << y;
  }

  // The title strip holds this message and nothing else.
  bool TitleShows(std::string_view message) { return pagedit::TitleShows(state, message); }

  // Colour 15 appears in the title strip only with a message.
  bool MessageShown() {
    for (int y = 5; y <= 15; ++y)
      if (std::memchr(screen.Row(y) + 25, 15, 615 - 25 + 1)) return true;
    return false;
  }

  void DrawSomething() {
    screen.setwritemode(COPY_PUT);
    screen.setfillstyle(SOLID_FILL, 9);
    screen.bar(100, 100, 200, 150);
    screen.setcolor(14);
    screen.outtextxy(40, 300, "oldal");
    screen.setwritemode(XOR_PUT);
  }

  // A left click on a toolbar button, acted on in the pass that follows.
  PassEnd Click(int mouse_x, int mouse_y) {
    device.Mouse().MoveTo(mouse_x, mouse_y);
    device.Mouse().Press(MouseButton::Left);
    device.Mouse().Release(MouseButton::Left);
    return RunPass(state);
  }

  ScratchDirectory directory;
  Surface screen;
  UnderlineWatch device;
  EditorState state;
};

TEST_F(Documents, SaveNewAndLoadGiveThePageBack) {
  DrawSomething();
  state.Documents.FileName = "oldal";
  SaveVrn(state);
  const Surface saved = PageWithoutPointer();
  NewPage(state);
  EXPECT_EQ(state.Documents.FileName, "");
  state.Documents.FileName = "oldal";
  screen.setfillstyle(SOLID_FILL, screen.getbkcolor());
  screen.bar(0, 0, 639, 479);  // cleared to the background number
  EXPECT_TRUE(LoadVrn(state));
  ExpectSamePage(saved);
}

// Each file command fills an empty name with its default, which stays and is shown.
// The names typed in NAME: are code page 437 bytes; their files are the UTF-8 names.
TEST_F(Documents, TheFilesOfTypedNamesAreTheirUtf8Names) {
  DrawSomething();
  state.Documents.FileName = "k\x82pek";
  SaveVrn(state);
  EXPECT_TRUE(std::filesystem::exists(u8"képek.vrn"));
  const Surface saved = PageWithoutPointer();
  std::filesystem::copy_file(u8"képek.vrn", u8"képek.rpg");
  for (auto command : {LoadVrn, LoadRpg}) {
    NewPage(state);
    state.Documents.FileName = "k\x82pek";
    EXPECT_TRUE(command(state));
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(screen.getpixel(150, 120), 9);
  }
  ExpectSamePage(saved);
  WriteFileBytes(u8"kép.bmp", SmallBitmap({{3, 5}}));
  state.Documents.FileName = "k\x82p";
  state.Documents.PictureMode = PictureStamping;
  EXPECT_TRUE(StampPicture(state));
  EXPECT_FALSE(MessageShown());
}

TEST_F(Documents, DefaultNames) {
  struct Case {
    const char* Name;
    std::function<bool(EditorState&)> Command;
    const char* FileName;
    const char* Looked;
  };
  const std::vector<Case> cases = {
      {"LOAD VRN", LoadVrn, "vrn", "vrn.vrn"},
      {"L RPG", LoadRpg, "mok", "mok.rpg"},
      {"SAVE VRN",
       [](EditorState& s) {
         SaveVrn(s);
         return true;
       },
       "vrn", "vrn.vrn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    state.Documents.FileName.clear();
    c.Command(state);
    EXPECT_EQ(state.Documents.FileName, c.FileName);
  }
  EXPECT_TRUE(std::filesystem::exists("vrn.vrn"));
  EXPECT_FALSE(std::filesystem::exists("mok.rpg"));
}

// A page from a DOS disk keeps its name in capitals; NAME: in small letters loads it, and SAVE
// VRN saves over it instead of beside it, as on DOS.
TEST_F(Documents, ScreenFilesAreFoundInAnyCaseOfTheirName) {
  WriteFileBytes("LEVEL.VRN", ScreenFileBytes(0, {{9, 300, 200, 200}}));
  WriteFileBytes("Regi.Rpg", ScreenFileBytes(0, {{12, 300, 220, 200}}));
  state.Documents.FileName = "level";
  EXPECT_TRUE(LoadVrn(state));
  EXPECT_EQ(screen.getpixel(250, 200), 9);
  screen.setcolor(14);
  screen.line(200, 300, 300, 300);
  SaveVrn(state);
  EXPECT_FALSE(std::filesystem::exists("level.vrn"));
  ASSERT_TRUE(LoadScreen(screen, "LEVEL.VRN"));
  EXPECT_EQ(screen.getpixel(250, 300), 14);
  state.Documents.FileName = "REGI";
  EXPECT_TRUE(LoadRpg(state));
  EXPECT_EQ(screen.getpixel(250, 220), 12);
}

TEST_F(Documents, AMissingScreenFileEndsThePassAndChangesNothing) {
  RunPass(state);
  const Surface before = PageWithoutPointer();
  state.Documents.FileName = "nincs";
  EXPECT_EQ(Click(190, 472), PassEnd::LoopHead);  // LOAD VRN
  EXPECT_EQ(Click(30, 470), PassEnd::LoopHead);   // L RPG
  ExpectSameScreen(before);
  EXPECT_EQ(state.Documents.FileName, "nincs");
}

TEST_F(Documents, LRpgClearsTheBorderToColourZero) {
  WriteFileBytes("kep.rpg",
                 ScreenFileBytes(5, {{9, 639, 2, 0}, {9, 3, 200, 0}, {9, 639, 300, 630}}));
  state.Documents.FileName = "kep";
  EXPECT_TRUE(LoadRpg(state));
  EXPECT_EQ(screen.getbkcolor(), 5);
  for (auto [x, y] : {std::pair{300, 2}, {3, 200}, {636, 300}})
    EXPECT_EQ(screen.getpixel(x, y), 0) << x << "," << y;
  EXPECT_EQ(screen.getpixel(631, 300), 9);
}

// Shown grid lines are neither stored nor lost.
TEST_F(Documents, SaveWithTheGridLinesShown) {
  RunPass(state);
  ErasePointer(state);
  const Surface without_grids = screen;
  state.Colours.HorizontalGridState = state.Colours.VerticalGridState = 1;
  DrawShownGrids(state);
  const Surface with_grids = screen;
  DrawPointer(state);
  SaveVrn(state);
  ExpectSamePage(with_grids);
  screen.setfillstyle(SOLID_FILL, screen.getbkcolor());
  screen.bar(0, 0, 639, 479);
  ASSERT_TRUE(LoadScreen(screen, "vrn.vrn"));
  ExpectSamePage(without_grids);
}

// SAVE VRN's bands reach one pixel further in than the others at the top, left and bottom, over
// the inner frame lines, so that not even those are stored.
TEST_F(Documents, SaveStoresOnlyThePageInsideItsBands) {
  ErasePointer(state);
  screen.setfillstyle(SOLID_FILL, 9);
  screen.bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  DrawPointer(state);
  state.Documents.FileName = "lap";
  SaveVrn(state);
  std::vector<RunRecord> expected;
  for (int y = 0; y < ScreenHeight; ++y) {
    expected.push_back({0, 0, y, 0});  // column 0, made 0 under the background 7
    if (y >= 27 && y <= 452) expected.push_back({9, 632, y, 7});
  }
  EXPECT_EQ(ReadFileBytes("lap.vrn"), ScreenFileBytes(7, expected));
}

// The bands that PA, L RPG and a stamp clear before the frame is drawn again, each in its own
// colour: the last pixel cleared and the first one kept beside each band, where neither the
// frame nor the toolbar is drawn.
TEST_F(Documents, BorderBandsOfTheOtherCommands) {
  WriteFileBytes("lap.rpg", ScreenFileBytes(7, {}));
  WriteFileBytes("kep.bmp", SmallBitmap({{3}}));
  struct Case {
    const char* Name;
    std::function<void(EditorState&)> Command;
    const char* FileName;
    int Colour;
  };
  const std::vector<Case> cases = {
      {"PA", ClickPaintButton, "", 7},  // the background number in force
      {"L RPG", [](EditorState& s) { LoadRpg(s); }, "lap", 0},
      {"stamp", [](EditorState& s) { StampPicture(s); }, "kep",
       0},  // a drawn picture leaves background number 0
  };
  struct Pixel {
    int X, Y;
    bool Cleared;
  };
  const Pixel pixels[] = {{300, 25, true},  {300, 27, false},  {5, 200, true},   {7, 200, false},
                          {634, 200, true}, {632, 200, false}, {300, 454, true}, {300, 452, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ErasePointer(state);
    screen.setbkcolor(7);
    screen.setfillstyle(SOLID_FILL, 9);
    screen.bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    state.Pointer.PointerX = state.Pointer.PointerY = 300;
    DrawPointer(state);
    state.Documents.FileName = c.FileName;
    c.Command(state);
    for (const Pixel& pixel : pixels)
      EXPECT_EQ(screen.getpixel(pixel.X, pixel.Y), pixel.Cleared ? c.Colour : 9)
          << pixel.X << "," << pixel.Y;
  }
}

// The earlier file and the page stay; the title strip says so until the next frame redraw.
TEST_F(Documents, AFailedSaveKeepsTheOldFileAndThePage) {
  const Bytes old_page = ScreenFileBytes(3, {{5, 10, 50, 10}});
  WriteFileBytes("regi.vrn", old_page);
  std::filesystem::permissions("regi.vrn", std::filesystem::perms::all);
  std::filesystem::permissions(
      directory.Path(),
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
          std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
          std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  DrawSomething();
  const Surface before = PageWithoutPointer();
  state.Documents.FileName = "regi";
  {
    UnprivilegedUser user;
    if (faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) == 0)
      GTEST_SKIP() << "this user writes into read-only directories";
    SaveVrn(state);
  }
  EXPECT_EQ(ReadFileBytes("regi.vrn"), old_page);
  ExpectSamePage(before);
  EXPECT_TRUE(MessageShown());
  DrawFrame(state);
  EXPECT_FALSE(MessageShown());
}

// Every file call of SAVE VRN failed in turn: the title strip says the file was not written
// exactly when it does not hold the page, only a save that wrote it counts, the file holds the
// old page or the new one whole, and the page stays as it was.
TEST_F(Documents, EveryFailedCallOfSaveVrnIsToldAndCountedAsItWent) {
  const Bytes old_page = ScreenFileBytes(3, {{5, 10, 50, 10}});
  const struct {
    const char* What;
    bool FileThere, Loaded;
  } starts[] = {
      {"a new file", false, false},
      {"over a file of the name", true, false},
      {"over the file the page was loaded from", true, true},
  };
  const auto held = []() -> std::optional<Bytes> {
    if (!std::filesystem::exists("oldal.vrn")) return std::nullopt;
    return ReadFileBytes("oldal.vrn");
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.What);
    const auto begin = [&] {
      std::filesystem::remove("oldal.vrn");
      if (start.FileThere) WriteFileBytes("oldal.vrn", old_page);
      NewPage(state);
      state.Documents.Bound.reset();
      state.Documents.FileName = "oldal";
      if (start.Loaded) {
        EXPECT_TRUE(LoadVrn(state));
      }
      DrawSomething();
      return PageWithoutPointer();
    };
    begin();
    SaveVrn(state);
    const std::optional<Bytes> new_page = held();
    ASSERT_TRUE(new_page && new_page != old_page);
    for (long call = 1;; ++call) {
      ASSERT_LT(call, 10'000) << "the save never ends";
      SCOPED_TRACE("call " + std::to_string(call));
      const Surface before = begin();
      const std::uint64_t saves = state.Documents.PagesSaved;
      file_system::PlanFailure(call, EIO);
      SaveVrn(state);
      const file_system::FaultReport report = file_system::EndPlan();
      const bool written = held() == new_page;
      EXPECT_TRUE(written || held() == (start.FileThere ? std::optional(old_page) : std::nullopt));
      EXPECT_TRUE(TitleShows(written ? "" : NotWrittenFileMessage("oldal.vrn")));
      EXPECT_EQ(state.Documents.PagesSaved, saves + (written ? 1 : 0));
      ExpectSamePage(before);
      if (!report.Struck) {
        EXPECT_TRUE(written);
        break;
      }
    }
  }
}

TEST_F(Documents, ANameNoFileCanHaveFailsTheSaveAndFindsNothing) {
  state.Documents.FileName = std::string("a\0b", 3);
  SaveVrn(state);
  EXPECT_TRUE(MessageShown());
  EXPECT_TRUE(std::filesystem::is_empty(directory.Path()));
  EXPECT_FALSE(LoadVrn(state));
  EXPECT_FALSE(FileExists(state.Documents.FileName + ".vrn"));
}

// A damaged file draws nothing and says so; L RPG then leaves the border alone too.
TEST_F(Documents, ADamagedFileIsRefused) {
  WriteFileBytes("rossz.vrn", {7, 0, 5, 0, 10});
  WriteFileBytes("rossz.rpg", {});
  DrawSomething();
  state.Documents.FileName = "rossz";
  DrawFrame(state);
  for (auto command : {LoadVrn, LoadRpg}) {
    RunPass(state);
    const Surface before = PageWithoutPointer();
    EXPECT_TRUE(command(state));
    EXPECT_EQ(screen.getbkcolor(), 7);
    EXPECT_TRUE(MessageShown());
    DrawFrame(state);
    ExpectSameScreen(before);
  }
}

TEST_F(Documents, AReadOnlyFileLoads) {
  WriteFileBytes("csak.vrn", ScreenFileBytes(3, {{5, 100, 50, 10}}));
  std::filesystem::permissions("csak.vrn", std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
  std::filesystem::permissions(directory.Path(), std::filesystem::perms::all);
  state.Documents.FileName = "csak";
  UnprivilegedUser user;
  EXPECT_TRUE(FileExists("csak.vrn"));
  EXPECT_TRUE(LoadVrn(state));
  EXPECT_EQ(screen.getpixel(50, 50), 5);
}

// Neither a directory nor a pipe holds a page; a pipe must not keep the editor waiting.
TEST_F(Documents, OnlyPlainFilesExist) {
  std::filesystem::create_directory("mappa.vrn");
  ASSERT_EQ(mkfifo("cso.vrn", 0666), 0);
  EXPECT_FALSE(FileExists("mappa.vrn"));
  EXPECT_FALSE(FileExists("cso.vrn"));
  EXPECT_FALSE(FileExists(""));
  state.Documents.FileName = "cso";
  EXPECT_FALSE(LoadVrn(state));
}

TEST_F(Documents, NewTwiceIsNewOnce) {
  DrawSomething();
  state.Documents.FileName = "x";
  state.Text.LeftMargin = 64;
  state.Colours.HorizontalGridState = 1;
  state.Text.TextCursor = {205, 143, 9, 69};
  NewPage(state);
  const Surface once = screen;
  const std::vector<StateVariable> state_once = ListStateVariables(state);
  NewPage(state);
  ExpectSameScreen(once);
  const std::vector<StateVariable> state_twice = ListStateVariables(state);
  ASSERT_EQ(state_once.size(), state_twice.size());
  for (std::size_t index = 0; index < state_once.size(); ++index)
    EXPECT_EQ(state_once[index].Value, state_twice[index].Value) << state_once[index].Name;
  EXPECT_EQ(state.Documents.FileName, "");
  EXPECT_EQ(state.Text.LeftMargin, 8);
  EXPECT_EQ(state.Text.RightMargin, 624);
  EXPECT_EQ(state.Text.TextCursor.X, 13);
  EXPECT_EQ(state.Text.TextCursor.Y, 33);
  EXPECT_EQ(state.Text.TextCursor.Column, 0);
  EXPECT_EQ(state.Text.TextCursor.LineStartX, 13);
  EXPECT_EQ(state.Text.ColumnLimit, 78);
  EXPECT_EQ(state.Colours.HorizontalGridState, 2);
  EXPECT_EQ(state.Colours.VerticalGridState, 2);
  EXPECT_EQ(screen.getx(), 0);
  EXPECT_EQ(screen.gety(), 0);
}

// The field's keys: at most 20 characters, Backspace, Enter, Esc, and an extended key as two
// characters. The underline stands where the next character goes, and not at all while the
// field is full.
TEST_F(Documents, NameFieldKeys) {
  auto steps = [](int first, int count) {
    std::vector<int> xs;
    for (int n = first; n < first + count; ++n) xs.push_back(370 + 8 * n);
    return xs;
  };
  auto joined = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::string twenty_five = "abcdefghijklmnopqrstuvwxy";
  const std::string up = {static_cast<char>(ExtendedKeyPrefix), static_cast<char>(ScanCode::Up)};
  struct Case {
    const char* Name;
    std::string Keys;
    std::string FileName;
    std::vector<int> Underlines;
  };
  const std::vector<Case> cases = {
      {"25 characters keep 20", twenty_five + "\r", twenty_five.substr(0, 20), steps(0, 20)},
      {"Backspace after 20", twenty_five.substr(0, 20) + "\b\r", twenty_five.substr(0, 19),
       joined(steps(0, 20), steps(19, 1))},
      {"Backspace on an empty field", "\b\r", "", {370, 370}},
      {"Esc after typing", "ab\x1b", "", steps(0, 3)},
      {"an arrow key adds two characters", up + "\r", up, steps(0, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    state.Documents.FileName = "elozo";
    device.underline_x.clear();
    device.waits.clear();
    for (char key : c.Keys) device.Keyboard().Push(static_cast<std::uint8_t>(key));
    EditFileName(state);
    EXPECT_EQ(state.Documents.FileName, c.FileName);
    EXPECT_EQ(device.underline_x, c.Underlines);
    // Each blink: 200 ms shown, 200 ms hidden.
    EXPECT_EQ(device.waits, std::vector<int>(2 * c.Underlines.size(), 200));
  }
}

// The name is drawn in 12 and the label goes back to 2; the Pointer stays off, and the next
// erase changes nothing.
TEST_F(Documents, NameFieldLeavesTheNameInTheBar) {
  RunPass(state);
  device.Keyboard().PushKey({'I', '\r'});
  EditFileName(state);
  EXPECT_EQ(state.Documents.FileName, "I");
  EXPECT_EQ(screen.getpixel(370 + 3, 467 + 1), 12);  // the stem of the I
  EXPECT_EQ(screen.getpixel(370 + 12, 467 + 1), 4);
  EXPECT_EQ(screen.getpixel(322 + 1, 467 + 1), 2);  // the N of NAME:
  EXPECT_EQ(screen.getcolor(), state.Colours.DrawColour & 15);
  const Surface after = screen;
  ErasePointer(state);
  ExpectSameScreen(after);
}

class Stamp : public Documents {
 protected:
  // Below the grid line at y 201.
  void SetUp() override {
    WriteFileBytes("kep.bmp", SmallBitmap({{3, 5, 0, 7}, {9, 9, 9, 9}}));
    WriteFileBytes("tomor.bmp", SmallBitmap({{3, 5}}, 2));
    ErasePointer(state);
    state.Pointer.PointerX = 100;
    state.Pointer.PointerY = 203;
    state.Documents.PictureMode = state.Documents.PictureButtonCount = 1;
    state.Colours.HorizontalGridState = 1;
    DrawShownGrids(state);
    DrawPointer(state);
  }
};

TEST_F(Stamp, AnExistingPictureLandsAtThePointer) {
  state.Documents.FileName = "kep";
  EXPECT_TRUE(StampPicture(state));
  ErasePointer(state);
  EXPECT_EQ(screen.getpixel(100, 204), 3);
  EXPECT_EQ(screen.getpixel(101, 204), 5);
  EXPECT_EQ(screen.getpixel(102, 204), 0);  // transparent: the page's own
  EXPECT_EQ(screen.getpixel(103, 204), 7);
  EXPECT_EQ(screen.getpixel(100, 205), 9);
  EXPECT_EQ(screen.getpixel(100, 201), 12);  // the grid line, drawn again
  EXPECT_EQ(screen.getbkcolor(), 0);
  EXPECT_EQ(screen.getpixel(3, 100), 0);  // the border cleared
  EXPECT_EQ(state.Documents.PictureMode, 0);
  EXPECT_EQ(state.Documents.PictureButtonCount, 0);
  EXPECT_EQ(screen.getpixel(102, 460), 8);  // the BMP button's off look
}

TEST_F(Stamp, AMissingPictureKeepsPictureModeAndThePageAndSaysSo) {
  ErasePointer(state);
  const Surface before = screen;
  DrawPointer(state);
  state.Documents.FileName = "nincs";
  EXPECT_FALSE(StampPicture(state));
  ExpectSamePage(before);
  EXPECT_TRUE(TitleShows("A(z) nincs.bmp nev\x96 f\xA0jl nem l\x82tezik!"));
  EXPECT_EQ(state.Documents.PictureMode, 1);
  EXPECT_EQ(state.Documents.PictureButtonCount, 1);
}

// The picture is looked for once a press: the later passes of a held press end early as the
// first one did, without looking again or drawing the message again; the next press looks again.
TEST_F(Stamp, AMissingPictureIsLookedForOncePerPress) {
  const auto pass = [this] {
    device.AtPollPoint();
    const PassEnd end = RunPass(state);
    if (end == PassEnd::LoopHead) RunLoopHead(state);
    return end;
  };
  state.Documents.FileName = "kesobb";
  device.Mouse().MoveTo(108, 211);  // the Pointer stays at (100, 203)
  device.Mouse().Press(MouseButton::Left);
  EXPECT_EQ(pass(), PassEnd::LoopHead);
  EXPECT_TRUE(TitleShows("A(z) kesobb.bmp nev\x96 f\xA0jl nem l\x82tezik!"));
  screen.setfillstyle(SOLID_FILL, GREEN);  // any redraw of the message would show
  screen.bar(0, 0, ScreenWidth - 1, 17);
  const Surface held = screen;
  WriteFileBytes("kesobb.bmp", SmallBitmap({{3, 5, 0, 7}, {9, 9, 9, 9}}));
  for (int passes = 0; passes < 3; ++passes) EXPECT_EQ(pass(), PassEnd::LoopHead);
  ExpectSameScreen(held);
  EXPECT_EQ(state.Documents.PictureMode, 1);

  device.Mouse().Release(MouseButton::Left);
  EXPECT_EQ(pass(), PassEnd::PollPoint);
  device.Mouse().Press(MouseButton::Left);
  EXPECT_EQ(pass(), PassEnd::PollPoint);
  EXPECT_EQ(state.Documents.PictureMode, 0);
  ErasePointer(state);
  EXPECT_EQ(screen.getpixel(100, 204), 3);
}

// The reader's message stands in the title strip, above the cleared top edge; the palette stays.
TEST_F(Stamp, ARefusedPictureEndsPictureModeAndSaysWhy) {
  const auto colours = screen.ShownColours();
  const int background = screen.getbkcolor();
  state.Documents.FileName = "tomor";
  EXPECT_TRUE(StampPicture(state));
  EXPECT_EQ(state.Documents.PictureMode, 0);
  EXPECT_EQ(screen.getbkcolor(), background);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      ASSERT_EQ(screen.getpixel(x, y), background) << x << "," << y;
  EXPECT_TRUE(TitleShows("Nem tud megjelen\xA1teni t\x94m\x94r\xA1tett \xA0llom\xA0nyt!"));
  const auto after = screen.ShownColours();
  for (int value = 0; value < 16; ++value) EXPECT_EQ(after[value].Red, colours[value].Red) << value;
}

TEST_F(Documents, TheBmpButtonTurnsPictureModeOnAndOff) {
  for (auto [mode, top_left] : {std::pair{1, 7}, {0, 8}, {1, 7}}) {
    ClickPictureButton(state);
    EXPECT_EQ(state.Documents.PictureMode, mode);
    EXPECT_EQ(state.Documents.PictureButtonCount, mode);
    EXPECT_EQ(screen.getpixel(102, 460), top_left);
  }
}

}  // namespace
}  // namespace pagedit
