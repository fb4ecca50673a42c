// The loop on a started editor: the start values, the hit tests of a pass and the toolbar's
// clicks on the release, the click states, both buttons, the waits of a pass, one key per pass
// and the exit codes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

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
      {"TextCursor.X", 13},          {"TextCursor.Y", 33},     {"TextCursor.Column", 1},
      {"TextCursor.LineStartX", 13}, {"ColumnLimit", 78},      {"LeftMargin", 8},
      {"RightMargin", 624},          {"PaintCycle", 1},        {"BrushWidth", 19},
      {"BrushHeight", 19},           {"DrawColour", 12},       {"GridColour", 12},
      {"HorizontalGridState", 2},    {"VerticalGridState", 2}, {"PulseMax", 12},
      {"FlowButtonCount", 1},        {"BlockImage", "none"},
  };
  std::size_t listed = 0;
  for (const StateVariable& variable : ListStateVariables(state)) {
    if (variable.Name.starts_with("MouseRegisters.") || variable.Name == "PointerImageSize")
      continue;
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

TEST_F(Editor, CanvasHitTestEdges) {
  Start();
  struct Case {
    int MouseX, MouseY;
    HitState Expected;
  };
  for (const Case& c :
       {Case{20, 42, 1}, Case{19, 42, 0}, Case{20, 41, 0}, Case{643, 453, 1}, Case{320, 454, 0}}) {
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
  for (const Case& c : {Case{"one release", 1, true}, Case{"two releases", 2, true},
                        Case{"moved on at once", 1, false}}) {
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
  for (const auto& held :
       {std::vector{MouseButton::Right}, std::vector{MouseButton::Left, MouseButton::Right}}) {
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

}  // namespace
}  // namespace pagedit
