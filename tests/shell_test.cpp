#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editor/frame.h"
#include "editor/pointer.h"

namespace pagedit {
namespace {

using Editor = EditorFixture;

TEST_F(Editor, StartUpValues) {
  Start();
  RunLoopHead(state);
  EXPECT_EQ(state.TextCursor.X, 13);
  EXPECT_EQ(state.TextCursor.Y, 33);
  EXPECT_EQ(state.TextCursor.Column, 1);
  EXPECT_EQ(state.TextCursor.LineStartX, 13);
  EXPECT_EQ(state.ColumnLimit, 78);
  EXPECT_EQ(state.LeftMargin, 8);
  EXPECT_EQ(state.RightMargin, 624);
  EXPECT_EQ(state.PaintCycle, 1);
  EXPECT_EQ(state.BrushWidth, 19);
  EXPECT_EQ(state.DrawColour, 12);
  EXPECT_EQ(state.PulseMax, 12);
  EXPECT_EQ(state.FlowButtonCount, 1);
  EXPECT_EQ(state.HorizontalGridState, 2);
  EXPECT_EQ(state.BackgroundColour, 0);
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
  EXPECT_EQ(state.PointerX, 312);
  EXPECT_EQ(state.PointerY, 232);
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
  EXPECT_EQ(state.PointerX, 623);
  EXPECT_EQ(state.PointerY, 472);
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
    EXPECT_EQ(state.CanvasState, c.Expected) << c.MouseX << "," << c.MouseY;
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
    EXPECT_EQ(state.CanvasState, c.Expected);
    for (MouseButton button : c.Held) device.Mouse().Release(button);
  }
}

TEST_F(Editor, AToolbarButtonActsOnTheRelease) {
  Start();
  MouseTo(593, 478);  // the Pointer on PA at (585, 470)
  Pass();
  EXPECT_EQ(state.PaintButtonState, 1);
  device.Mouse().Press(MouseButton::Left);
  Passes(3);
  EXPECT_EQ(state.PaintButtonState, 1);
  device.Mouse().Release(MouseButton::Left);
  Pass();
  EXPECT_EQ(state.PaintButtonState, 2);
  Pass();
  EXPECT_EQ(state.PaintButtonState, 1);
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
    EXPECT_EQ(state.PaintButtonState, 1);
    device.Mouse().Press(MouseButton::Left);
    device.Mouse().Release(MouseButton::Left);
    Pass();
    EXPECT_EQ(state.PaintButtonState, 2);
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
  EXPECT_EQ(state.PaintButtonState, 2);
}

// A click acts in its own pass only, also when the right button is held on the page after it;
// a margin drag keeps its strip.
TEST_F(Editor, ClickStatesClearOnTheCanvasWithAnyButtons) {
  Start();
  for (const auto& held : {std::vector{MouseButton::Right}, std::vector{MouseButton::Left, MouseButton::Right}}) {
    MouseTo(593, 478);
    Pass();
    state.PaintButtonState = 2;
    state.TopStripState = 2;
    MouseTo(300, 200);
    for (MouseButton button : held) device.Mouse().Press(button);
    Pass();
    EXPECT_EQ(state.PaintButtonState, 0);
    EXPECT_EQ(state.TopStripState, 2);
    for (MouseButton button : held) device.Mouse().Release(button);
    Pass();
    EXPECT_EQ(state.TopStripState, 0);
  }
}

TEST_F(Editor, BothButtonsOnTheCanvasResetTheTool) {
  Start();
  state.ToolMode = 3;
  state.PaintCycle = 4;
  MouseTo(300, 200);
  device.Mouse().Press(MouseButton::Left);
  device.Mouse().Press(MouseButton::Right);
  Pass();
  EXPECT_EQ(state.ToolMode, 0);
  EXPECT_EQ(state.PaintCycle, 1);
}

TEST_F(Editor, PassesWaitTwentyOrFortyMilliseconds) {
  Start();
  Pass();
  const long long start = device.clock;
  Pass();
  EXPECT_EQ(device.clock - start, 20);
  state.InsertMode = 1;
  Pass();
  EXPECT_EQ(device.clock - start, 60);
}

// A pass cut short does no wait of its own; the next poll point makes up 1 ms, so that time goes
// on while the left button stays on the page with no picture file.
TEST_F(Editor, APassCutShortCostsOneMillisecond) {
  Start();
  Pass();
  state.PictureMode = state.PictureButtonCount = 1;
  state.FileName = "no-such-picture";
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
  EXPECT_EQ(state.KeyCode, 'a');
  EXPECT_EQ(Pass(), PassEnd::LoopHead);
  EXPECT_EQ(state.KeyCode, KeyCode::Up);
  EXPECT_EQ(Pass(), PassEnd::EndProgram);
  EXPECT_EQ(Pass(), PassEnd::PollPoint);
}

TEST_F(Editor, ScanCodesWrapInEightBits) {
  Start();
  device.Keyboard().PushKey({ExtendedKeyPrefix, 129});
  Pass();
  EXPECT_EQ(state.KeyCode, ControlCode('A'));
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
  state.FlowMode = 2;
  state.PaintCycle = 0;
  state.PictureMode = 1;
  DrawFrame(state);
  EXPECT_EQ(screen.getpixel(63, 465), 7);   // TRD: bevel colours swapped
  EXPECT_EQ(screen.getpixel(101, 465), 8);
  EXPECT_EQ(screen.getpixel(102, 465), 7);  // BMP likewise
  EXPECT_EQ(screen.getpixel(571, 465), 7);  // PA
  int caption_pixels = 0;
  for (int y = 466; y <= 473; ++y)
    for (int x = 579; x < 595; ++x) caption_pixels += screen.getpixel(x, y) == 15;
  EXPECT_GT(caption_pixels, 10);  // the ellipse tool's white caption
}

TEST_F(Editor, MarginMarkersStandOverTheFrame) {
  Start();
  int left = 0, right = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      left += screen.getpixel(8 + x, 20 + y) == 12;
      right += screen.getpixel(624 + x, 453 + y) == 12;
    }
  EXPECT_GT(left, 8);
  EXPECT_GT(right, 8);
}

class EditorWithoutMouse : public EditorFixture {
 protected:
  EditorWithoutMouse() : EditorFixture(false) {}
};

TEST_F(EditorWithoutMouse, ShowsTheMessageAndRunsOnTheKeyboard) {
  Start();
  int message_pixels = 0;
  for (int y = 24; y < 32; ++y)
    for (int x = 250; x < 250 + 16 * 8; ++x) message_pixels += screen.getpixel(x, y) == 15;
  EXPECT_GT(message_pixels, 20);
  Pass();
  EXPECT_EQ(state.PointerX, 312);
  EXPECT_EQ(state.PointerY, 232);
  EXPECT_EQ(state.CanvasState, 1);
}

TEST_F(Editor, MissingSpritePictureLeavesItsMessage) {
  Start("no-such-picture.bmp");
  // The message runs along the top edge; the part right of x 32 stays on the screen.
  int message_pixels = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 33; x < 200; ++x) message_pixels += screen.getpixel(x, y) != 0;
  EXPECT_GT(message_pixels, 50);
  Pass();
  EXPECT_EQ(state.PointerX, 312);
}

}  // namespace
}  // namespace pagedit
