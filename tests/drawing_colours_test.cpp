// The pulsing cursor mark, the overlay phase, the grid lines and the colour keys.
#include <vector>

#include "drawing/colours.h"
#include "drawing_editor_fixture.h"

namespace pagedit {
namespace {

using Colours = DrawingEditor;
using namespace ScanCode;  // FunctionKey takes the scan codes of F1 to F10

TEST_F(Colours, PulseGrowsToPulseMaxAndShrinksToZero) {
  std::vector<int> radii = {state.Colours.PulseRadius};  // the start-up pass gave 1
  for (int i = 0; i < 25; ++i) {
    Pass();
    radii.push_back(state.Colours.PulseRadius);
  }
  const std::vector<int> expected = {1,  2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 11,
                                     10, 9, 8, 7, 6, 5, 4, 3, 2, 1,  0,  1,  2};
  EXPECT_EQ(radii, expected);
}

TEST_F(Colours, AdvancePulseTurnsAtZeroAndAtPulseMax) {
  struct Case {
    std::int16_t Radius, Shrinking, Max, NextRadius, NextShrinking;
  };
  const Case cases[] = {
      {0, 1, 12, 1, 0},   {5, 0, 12, 6, 0}, {11, 0, 12, 12, 0},
      {12, 0, 12, 11, 1}, {8, 0, 5, 7, 1},  // PulseMax lowered below the radius: it turns at once
      {1, 0, 1, 0, 1},    {0, 1, 1, 1, 0},  // PulseMax 1 alternates between 1 and 0
  };
  for (const Case& c : cases) {
    state.Colours.PulseRadius = c.Radius;
    state.Colours.PulseShrinking = c.Shrinking;
    state.Colours.PulseMax = c.Max;
    AdvancePulse(state);
    EXPECT_EQ(state.Colours.PulseRadius, c.NextRadius)
        << c.Radius << " " << c.Shrinking << " " << c.Max;
    EXPECT_EQ(state.Colours.PulseShrinking, c.NextShrinking)
        << c.Radius << " " << c.Shrinking << " " << c.Max;
  }
}

TEST_F(Colours, F2AtTheTopOfThePulseKeepsItWithinTheNewMax) {
  while (state.Colours.PulseRadius < 12) Pass();
  FunctionKey(F2);
  EXPECT_EQ(state.Colours.PulseMax, 11);
  int largest = 0, smallest = 99;
  for (int i = 0; i < 50; ++i) {
    Pass();
    largest = std::max<int>(largest, state.Colours.PulseRadius);
    smallest = std::min<int>(smallest, state.Colours.PulseRadius);
  }
  EXPECT_EQ(largest, 11);
  EXPECT_EQ(smallest, 0);
}

TEST_F(Colours, F1AndF2GoOnWithoutTypingTheOtherKeysEndAtTheLoopHead) {
  struct Case {
    std::uint8_t ScanCode;
    std::uint8_t KeyCodeAfter;
  };
  const Case cases[] = {{F1, 0}, {F2, KeyCode::F2}, {F3, 0}, {F4, 0}, {F5, 0},
                        {F6, 0}, {F7, 0},           {F8, 0}, {F9, 0}, {F10, 0}};
  for (const Case& c : cases) {
    const TextCursorRecord cursor = state.Text.TextCursor;
    FunctionKey(c.ScanCode);
    EXPECT_EQ(state.Key.KeyCode, c.KeyCodeAfter) << int{c.ScanCode};
    EXPECT_EQ(state.Text.TextCursor.X, cursor.X) << int{c.ScanCode};
    EXPECT_EQ(state.Text.TextCursor.Column, cursor.Column) << int{c.ScanCode};
  }
}

TEST_F(Colours, F2NeverGoesBelowOne) {
  state.Colours.PulseMax = 1;
  FunctionKey(F2);
  EXPECT_EQ(state.Colours.PulseMax, 1);
  FunctionKey(F1);
  EXPECT_EQ(state.Colours.PulseMax, 2);
}

TEST_F(Colours, ColourKeysStepWithoutBoundsAndTheBackgroundWraps) {
  struct Case {
    std::int16_t ColoursRecord::*Number;
    std::int16_t Start;
    std::vector<std::uint8_t> Keys;
    std::int16_t Expected;
  };
  const Case cases[] = {
      {&ColoursRecord::DrawColour, 12, {F5, F5, F5, F5}, 16},
      {&ColoursRecord::DrawColour, 0, {F6}, -1},
      {&ColoursRecord::GridColour, 12, {F7}, 13},
      {&ColoursRecord::GridColour, 0, {F8}, -1},
      {&ColoursRecord::BackgroundColour, 0, {F9}, 1},  // from start-up: 1, not the 8 after 7
      {&ColoursRecord::BackgroundColour, 0, {F10}, 15},
      {&ColoursRecord::BackgroundColour, 15, {F9}, 0},
  };
  for (const Case& c : cases) {
    state.Colours.*c.Number = c.Start;
    for (std::uint8_t key : c.Keys) FunctionKey(key);
    EXPECT_EQ(state.Colours.*c.Number, c.Expected) << c.Start;
  }
  EXPECT_EQ(screen.getbkcolor(), 0);
}

TEST_F(Colours, OverlaysShowDuringTheFirstWaitOnly) {
  for (std::int16_t insert_mode : {std::int16_t{0}, std::int16_t{1}}) {
    state.Text.InsertMode = insert_mode;
    const Surface before = Page();
    Pass();
    EXPECT_EQ(device.waits, (std::vector<int>{insert_mode == 0 ? 10 : 30, 10}));
    EXPECT_FALSE(SamePage(device.during_waits.at(0), screen));
    EXPECT_TRUE(SamePage(device.during_waits.at(1), screen));
    EXPECT_TRUE(SamePage(Page(), before));
  }
}

// The tool outline, the selection frame and the cursor mark over each other, over the grid
// lines and over a page of every colour: taken off by the second drawing, pixel for pixel.
TEST_F(Colours, OverlappingOverlaysLeaveThePageAsItWas) {
  PaintStripesOnPage(12, 34, 628, 445);
  FunctionKey(F3);
  FunctionKey(F4);
  PointerTo(30, 50);
  Press(MouseButton::Right);
  Pass();
  for (std::int16_t tool = 1; tool <= 5; ++tool)
    for (std::int16_t insert_mode : {std::int16_t{0}, std::int16_t{1}}) {
      state.Paint.ToolMode = tool;
      state.Text.InsertMode = insert_mode;
      state.Paint.FigureDrag.RubberBand = 1;
      state.Paint.FigureDrag.AnchorX = 90;
      state.Paint.FigureDrag.AnchorY = 20;
      const Surface before = Page();
      Pass();
      ASSERT_TRUE(state.Block.SelectionActive);
      EXPECT_FALSE(SamePage(DuringFirstWait(), screen));
      EXPECT_TRUE(SamePage(Page(), before)) << tool << " " << insert_mode;
    }
}

// A circle round the cell's centre in insert mode; in overwrite mode a square whose left and
// top edges lie 4 and 5 pixels further in: at radius 6 from (x - 2, y - 1) to (x + 6, y + 6).
TEST_F(Colours, CursorMarkShapes) {
  struct Case {
    std::int16_t InsertMode;
    int X, Y;
    bool Changed;
  };
  const int x = state.Text.TextCursor.X, y = state.Text.TextCursor.Y;
  const Case cases[] = {
      {0, x + 10, y + 4, true}, {0, x + 4, y - 2, true},   {0, x - 2, y + 4, true},
      {0, x + 4, y + 4, false}, {0, x + 12, y + 4, false}, {1, x + 2, y - 1, true},
      {1, x + 2, y - 2, true},  {1, x + 2, y - 3, false},  {1, x - 2, y + 3, true},
      {1, x + 6, y + 3, true},  {1, x + 8, y + 3, false},  {1, x + 2, y + 6, true},
      {1, x + 2, y + 3, false},
  };
  for (const Case& c : cases) {
    state.Text.InsertMode = c.InsertMode;
    state.Colours.PulseRadius = 5;
    state.Colours.PulseShrinking = 0;
    Pass();
    ASSERT_EQ(state.Colours.PulseRadius, 6);
    const int change = DuringFirstWait().getpixel(c.X, c.Y) ^ screen.getpixel(c.X, c.Y);
    EXPECT_EQ(change, c.Changed ? state.Colours.DrawColour : 0)
        << c.InsertMode << " (" << c.X << ", " << c.Y << ")";
  }
}

TEST_F(Colours, GridKeysTwiceLeaveThePageAsItWas) {
  PaintStripesOnPage(0, 20, 639, 460);
  const Surface before = Page();
  for (std::uint8_t key : {F3, F4}) {
    FunctionKey(key);
    EXPECT_FALSE(SamePage(Page(), before));
    FunctionKey(key);
    EXPECT_TRUE(SamePage(Page(), before)) << int{key};
  }
  EXPECT_EQ(state.Colours.HorizontalGridState, 2);
  EXPECT_EQ(state.Colours.VerticalGridState, 2);
}

// Every line pixel is XORed with the grid colour, so a crossing shows the page's own colour and
// a page pixel of the grid's colour shows 0.
TEST_F(Colours, GridLinesOutlineTheCellsAndCancelWhereTheyCross) {
  PaintStripesOnPage(0, 20, 639, 460);
  const Surface before = Page();
  FunctionKey(F3);
  FunctionKey(F4);
  const Surface after = Page();
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool horizontal = y >= 31 && y <= 451 && (y - 31) % 10 == 0 && x >= 12 && x <= 628;
      const bool vertical = x >= 12 && x <= 628 && (x - 12) % 8 == 0 && y >= 31 && y <= 451;
      const int expected = before.getpixel(x, y) ^ (horizontal ? 12 : 0) ^ (vertical ? 12 : 0);
      ASSERT_EQ(after.getpixel(x, y), expected) << "(" << x << ", " << y << ")";
    }
}

TEST_F(Colours, GridColourKeysRedrawOnlyTheShownLines) {
  const Surface blank = Page();
  FunctionKey(F7);
  EXPECT_EQ(state.Colours.GridColour, 13);
  EXPECT_TRUE(SamePage(Page(), blank));  // both sets hidden: only the number changes
  FunctionKey(F3);
  FunctionKey(F7);
  const Surface after = Page();
  for (int x = 12; x <= 628; ++x)
    ASSERT_EQ(after.getpixel(x, 31), 14) << x;  // 0 XOR 14, no trace of 13
  FunctionKey(F3);
  EXPECT_TRUE(SamePage(Page(), blank));
}

}  // namespace
}  // namespace pagedit
