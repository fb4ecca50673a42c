#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

#include "editor/frame.h"
#include "editor/pointer.h"
#include "editor_fixture.h"
#include "loop/state_listing.h"

namespace pagedit {
namespace {

using Editor = EditorFixture;

// The state listing, as a script's state command shows it, after the start-up and the first
// loop head: the start values, and every other variable still 0, empty or none. The mouse
// registers hold what the driver's last call left; the sprite buffer's size is the surface's.
TEST_F(Editor, StartUpValues) {
  Start();
  RunLoopHead(state);
  using Value = decltype(StateVariable::Value);
  const std::map<std::string, Value> started = {
      {"TextCursor.X", 13},          {"TextCursor.Y", 33},          {"TextCursor.Column", 1},
      {"TextCursor.LineStartX", 13}, {"ColumnLimit", 78},           {"LeftMargin", 8},
      {"RightMargin", 624},          {"PaintCycle", 1},             {"BrushWidth", 19},
      {"BrushHeight", 19},           {"DrawColour", 12},            {"GridColour", 12},
      {"HorizontalGridState", 2},    {"VerticalGridState", 2},      {"PulseMax", 12},
      {"FlowButtonCount", 1},        {"BlockImage", "none"},
  };
  std::size_t listed = 0;
  for (const StateVariable& variable : ListStateVariables(state)) {
    if (variable.Name.starts_with("MouseRegisters.") || variable.Name == "PointerImageSize") continue;
    const auto start = started.find(variable.Name);
    listed += start != started.end();
    const Value zero = std::holds_alternative<std::string>(variable.Value) ? Value("") : Value(0LL);
    EXPECT_EQ(variable.Value, start != started.end() ? start->second : zero) << variable.Name;
  }
  EXPECT_EQ(listed, started.size());
  EXPECT_EQ(screen.getbkcolor(), 7);
  const MouseDriver& mouse = device.Mouse();
  EXPECT_EQ(mouse.MinX(), 12);
  EXPECT_EQ(mouse.MaxX(), 631);
  EXPECT_EQ(mouse.MinY(), 12);
  EXPECT_EQ(mouse.MaxY(), 480);
  EXPECT_EQ(mouse.X(), 320);
  EXPECT_EQ(mouse.Y(), 240);
  EXPECT_FALSE(mouse.CursorShown());
  EXPECT_EQ(device.clock, 1000);  // the driver's start-up wait
}

TEST_F(Editor, PointerFollowsTheMouseAndLeavesThePageAsItWas) {
  Start();
  const Surface before = screen;
  RunLoopHead(state);  // the first loop head draws the Pointer at (0, 0)
  next = PassEnd::PollPoint;
  EXPECT_NE(screen.getpixel(0, 1), before.getpixel(0, 1));
  Pass();
  EXPECT_EQ(state.Pointer.PointerX, 312);
  EXPECT_EQ(state.Pointer.PointerY, 232);
  EXPECT_EQ(screen.getpixel(0, 1), before.getpixel(0, 1));
  EXPECT_NE(screen.getpixel(312, 233), before.getpixel(312, 233));
  ErasePointer(state);
  EXPECT_TRUE(SamePage(screen, before));
}

// At the bottom of the mouse range the sprite reaches below the screen; its rows there drop
// and taking it off restores the page.
TEST_F(Editor, PointerAtTheBottomRightCorner) {
  Start();
  Pass();
  ErasePointer(state);
  const Surface before = screen;
  DrawPointer(state);
  MouseTo(1000, 1000);
  Pass();
  EXPECT_EQ(state.Pointer.PointerX, 623);
  EXPECT_EQ(state.Pointer.PointerY, 472);
  EXPECT_NE(screen.getpixel(623, 473), before.getpixel(623, 473));
  ErasePointer(state);
  EXPECT_TRUE(SamePage(screen, before));
}

TEST_F(Editor, CanvasHitTestEdges) {
  Start();
  struct Case {
    int MouseX, MouseY;
    HitState Expected;
  };
  for (const Case& c : {Case{20, 42, 1}, Case{19, 42, 0}, Case{20, 41, 0}, Case{643, 453, 1}, Case{320, 454, 0}}) {
    MouseTo(c.MouseX, c.MouseY);
    Pass();
    EXPECT_EQ(state.Hits.CanvasState, c.Expected) << c.MouseX << "," << c.MouseY;
  }
}

TEST_F(Editor, PressStatesOfTheCanvas) {
  Start();
  MouseTo(300, 200);
  struct Case {
    std::vector<MouseButton> Held;
    HitState Expected;
  };
  const std::vector<Case> cases = {{{}, 1},
                                   {{MouseButton::Left}, 2},
                                   {{MouseButton::Right}, 3},
                                   {{MouseButton::Left, MouseButton::Right}, 4},
                                   {{MouseButton::Middle}, 1},
                                   {{MouseButton::Left, MouseButton::Middle}, 1}};
  for (const Case& c : cases) {
    for (MouseButton button : c.Held) device.Mouse().Press(button);
    Pass();
    EXPECT_EQ(state.Hits.CanvasState, c.Expected);
    for (MouseButton button : c.Held) device.Mouse().Release(button);
  }
}

TEST_F(Editor, AToolbarButtonActsOnTheRelease) {
  Start();
  MouseTo(593, 478);  // the Pointer on PA at (585, 470)
  Pass();
  EXPECT_EQ(state.Hits.PaintButtonState, 1);
  device.Mouse().Press(MouseButton::Left);
  Passes(3);
  EXPECT_EQ(state.Hits.PaintButtonState, 1);
  device.Mouse().Release(MouseButton::Left);
  Pass();
  EXPECT_EQ(state.Hits.PaintButtonState, 2);
  Pass();
  EXPECT_EQ(state.Hits.PaintButtonState, 1);
}

// A left release made with the Pointer off a button clicks no button, however soon the Pointer
// comes onto one; a click over the button afterwards still acts.
TEST_F(Editor, ReleasesElsewhereClickNoButton) {
  Start();
  struct Case {
    const char* Name;
    int Releases;
    bool PassBetween;  // a pass sees the Pointer where the button went up
  };
  for (const Case& c : {Case{"one release", 1, true}, Case{"two releases", 2, true}, Case{"moved on at once", 1, false}}) {
    SCOPED_TRACE(c.Name);
    MouseTo(300, 200);
    for (int i = 0; i < c.Releases; ++i) {
      device.Mouse().Press(MouseButton::Left);
      Pass();
      device.Mouse().Release(MouseButton::Left);
    }
    if (c.PassBetween) Pass();
    MouseTo(593, 478);  // PA
    Pass();
    EXPECT_EQ(state.Hits.PaintButtonState, 1);
    device.Mouse().Press(MouseButton::Left);
    device.Mouse().Release(MouseButton::Left);
    Pass();
    EXPECT_EQ(state.Hits.PaintButtonState, 2);
  }
}

// A click on the page and one on a button before the next pass: the button's counts.
TEST_F(Editor, AClickOnThePageThenOneOnAButton) {
  Start();
  MouseTo(300, 200);
  device.Mouse().Press(MouseButton::Left);
  Pass();
  device.Mouse().Release(MouseButton::Left);
  Pass();
  MouseTo(593, 478);
  device.Mouse().Press(MouseButton::Left);
  device.Mouse().Release(MouseButton::Left);
  Pass();
  EXPECT_EQ(state.Hits.PaintButtonState, 2);
}

// A click acts in its own pass only, also when the right button is held on the page after it;
// a margin drag keeps its strip.
TEST_F(Editor, ClickStatesClearOnTheCanvasWithAnyButtons) {
  Start();
  for (const auto& held : {std::vector{MouseButton::Right}, std::vector{MouseButton::Left, MouseButton::Right}}) {
    MouseTo(593, 478);
    Pass();
    state.Hits.PaintButtonState = 2;
    state.Hits.TopStripState = 2;
    MouseTo(300, 200);
    for (MouseButton button : held) device.Mouse().Press(button);
    Pass();
    EXPECT_EQ(state.Hits.PaintButtonState, 0);
    EXPECT_EQ(state.Hits.TopStripState, 2);
    for (MouseButton button : held) device.Mouse().Release(button);
    Pass();
    EXPECT_EQ(state.Hits.TopStripState, 0);
  }
}

TEST_F(Editor, BothButtonsOnTheCanvasResetTheTool) {
  Start();
  state.Paint.ToolMode = 3;
  state.Paint.PaintCycle = 4;
  MouseTo(300, 200);
  device.Mouse().Press(MouseButton::Left);
  device.Mouse().Press(MouseButton::Right);
  Pass();
  EXPECT_EQ(state.Paint.ToolMode, 0);
  EXPECT_EQ(state.Paint.PaintCycle, 1);
}

TEST_F(Editor, PassesWaitTwentyOrFortyMilliseconds) {
  Start();
  Pass();
  const long long start = device.clock;
  Pass();
  EXPECT_EQ(device.clock - start, 20);
  state.Text.InsertMode = 1;
  Pass();
  EXPECT_EQ(device.clock - start, 60);
}

// A pass cut short does no wait of its own; the next poll point makes up 1 ms, so that time goes
// on while the left button stays on the page with no picture file.
TEST_F(Editor, APassCutShortCostsOneMillisecond) {
  Start();
  Pass();
  state.Documents.PictureMode = state.Documents.PictureButtonCount = 1;
  state.Documents.FileName = "no-such-picture";
  MouseTo(300, 200);
  device.Mouse().Press(MouseButton::Left);
  const long long start = device.clock;
  for (int pass = 1; pass <= 3; ++pass) {
    EXPECT_EQ(Pass(), PassEnd::LoopHead);
    EXPECT_EQ(device.clock - start, pass - 1);
  }
  device.Mouse().Release(MouseButton::Left);
  Pass();
  EXPECT_EQ(device.clock - start, 3 + 20);
}

TEST_F(Editor, KeysAreTakenOnePerPass) {
  Start();
  device.Keyboard().PushKey({'a', ExtendedKeyPrefix, ScanCode::Up, CharacterCode::Esc});
  EXPECT_EQ(Pass(), PassEnd::LoopHead);
  EXPECT_EQ(state.Key.KeyCode, 'a');
  EXPECT_EQ(Pass(), PassEnd::LoopHead);
  EXPECT_EQ(state.Key.KeyCode, KeyCode::Up);
  EXPECT_EQ(Pass(), PassEnd::EndProgram);
  EXPECT_EQ(Pass(), PassEnd::PollPoint);
}

TEST_F(Editor, ScanCodesWrapInEightBits) {
  Start();
  device.Keyboard().PushKey({ExtendedKeyPrefix, 129});
  Pass();
  EXPECT_EQ(state.Key.KeyCode, ControlCode('A'));
}

TEST_F(Editor, EndsWithExitCodes) {
  StartupOptions options;
  options.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
  device.Keyboard().PushKey({'x', CharacterCode::Esc});
  EXPECT_EQ(RunEditor(state, options), 0);
  device.Keyboard().PushBreak();
  EXPECT_EQ(RunEditor(state, options), 255);
}

TEST_F(Editor, FrameLayout) {
  Start();
  struct Case {
    int X, Y, Colour;
  };
  const Case cases[] = {
      {0, 20, 10},   {639, 459, 10}, {6, 26, 10},  {633, 453, 10},  // frame rectangles
      {30, 5, 4},    {24, 4, 12},    {616, 16, 12},                  // title strip
      {3, 460, 8},   {62, 460, 7},   {0, 479, 7},  {62, 479, 7},     // L RPG bevels
      {1, 461, 1},   {20, 470, 4},                                   // the gap keeps the bar, the face is 4
      {608, 462, 1}, {620, 475, 4},                                  // NEW
  };
  for (const Case& c : cases) EXPECT_EQ(screen.getpixel(c.X, c.Y), c.Colour) << c.X << "," << c.Y;
  // DrawFrame leaves XOR_PUT and the three-pixel line in force: an XOR line drawn twice vanishes.
  screen.setcolor(5);
  screen.line(100, 100, 200, 100);
  EXPECT_EQ(screen.getpixel(150, 101), 5);
  screen.line(100, 100, 200, 100);
  EXPECT_EQ(screen.getpixel(150, 101), 0);
}

TEST_F(Editor, ButtonLooksFollowTheirModes) {
  Start();
  state.Text.FlowMode = 2;
  state.Paint.PaintCycle = 0;
  state.Documents.PictureMode = 1;
  DrawFrame(state);
  EXPECT_EQ(screen.getpixel(63, 465), 7);   // TRD: bevel colours swapped
  EXPECT_EQ(screen.getpixel(101, 465), 8);
  EXPECT_EQ(screen.getpixel(102, 465), 7);  // BMP likewise
  EXPECT_EQ(screen.getpixel(571, 465), 7);  // PA
  // The captions on the buttons' faces of colour 4: TRD jumping, BMP stamping, PA the ellipse.
  EXPECT_TRUE(ShowsText(screen, 71, 466, "TRD", 10, 4));
  EXPECT_TRUE(ShowsText(screen, 110, 466, "BMP", 2, 4));
  EXPECT_TRUE(ShowsText(screen, 579, 466, "PA", 15, 4));
}

// The markers are the glyphs of codes 31 (down) and 30 (up), drawn over the frame lines.
TEST_F(Editor, MarginMarkersStandOverTheFrame) {
  Start();
  EXPECT_TRUE(ShowsText(screen, 8, 20, "\x1f", 12, std::nullopt));
  EXPECT_TRUE(ShowsText(screen, 624, 453, "\x1e", 12, std::nullopt));
}

class EditorWithoutMouse : public EditorFixture {
 protected:
  EditorWithoutMouse() : EditorFixture(false) {}
};

TEST_F(EditorWithoutMouse, ShowsTheMessageAndRunsOnTheKeyboard) {
  Start();
  // The inner frame rectangle, drawn after the message, runs through its row at y 26.
  constexpr std::string_view message = "Eg\x82r nem m\x81k\x94" "dik";
  EXPECT_TRUE(ShowsText(screen, 250, 24, message, 15, 0, {0, 24, 639, 25}));
  EXPECT_TRUE(ShowsText(screen, 250, 24, message, 15, 0, {0, 27, 639, 31}));
  Pass();
  EXPECT_EQ(state.Pointer.PointerX, 312);
  EXPECT_EQ(state.Pointer.PointerY, 232);
  EXPECT_EQ(state.Hits.CanvasState, 1);
}

TEST_F(Editor, MissingSpritePictureLeavesItsMessage) {
  Start("no-such-picture.bmp");
  // The message runs along the top edge from (0, 0). The sprite's corner is cleared up to x 32
  // and the title strip covers its lower rows from y 4; its top rows stay on the screen.
  const std::string message = "A(z) no-such-picture.bmp nev\x96 f\xA0jl nem l\x82tezik!";
  EXPECT_TRUE(ShowsText(screen, 0, 0, message, 15, 0, {33, 0, 639, 3}));
  Pass();
  EXPECT_EQ(state.Pointer.PointerX, 312);
}

}  // namespace
}  // namespace pagedit
