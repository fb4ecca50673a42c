#include <gtest/gtest.h>

#include "editor/pointer.h"
#include "editor_fixture.h"
#include "text/text_flow.h"

namespace pagedit {
namespace {

using CharacterCode::Backspace, CharacterCode::Enter, ScanCode::Home, ScanCode::End, ScanCode::F4;

class TextFlow : public EditorFixture {
 protected:
  void SetUp() override {
    Start();
    Pass();
  }

  void PlaceCursor(int x, int y, int column, int line_start = 13) {
    state.Text.TextCursor = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                             static_cast<std::int16_t>(column),
                             static_cast<std::int16_t>(line_start)};
  }

  // Laid with the Pointer off, as a paint step lays it, so the page under the Pointer is inked too.
  void Ink(int x1, int y1, int x2, int y2) {
    ErasePointer(state);
    screen.setfillstyle(SOLID_FILL, 5);
    screen.bar(x1, y1, x2, y2);
    DrawPointer(state);
  }

  void ExpectCursor(int x, int y, int column, int line_start) {
    EXPECT_EQ(state.Text.TextCursor.X, x);
    EXPECT_EQ(state.Text.TextCursor.Y, y);
    EXPECT_EQ(state.Text.TextCursor.Column, column);
    EXPECT_EQ(state.Text.TextCursor.LineStartX, line_start);
  }
};

// The button cycles its count 1, 2, 0 with the modes 0, 1, 2, and shows the mode.
TEST_F(TextFlow, TheButtonCyclesTheModes) {
  struct Step {
    int Count, Mode, TopLeftColour;
  };
  for (const Step& step : {Step{2, 1, 7}, Step{0, 2, 7}, Step{1, 0, 8}}) {
    ClickFlowButton(state);
    EXPECT_EQ(state.Text.FlowButtonCount, step.Count);
    EXPECT_EQ(state.Text.FlowMode, step.Mode);
    EXPECT_EQ(screen.getpixel(63, 465), step.TopLeftColour);
  }
}

// The probes read rows Y + 4, Y and Y + 7 of seven columns: the next cell's first seven, and
// the own cell without its first.
TEST_F(TextFlow, WhatTheProbesSee) {
  struct Case {
    int Dx, Dy;
    bool Next, Own;
  };
  const Case cases[] = {
      {8, 0, true, false},   {14, 4, true, false},  {15, 4, false, false}, {10, 7, true, false},
      {1, 4, false, true},   {7, 7, false, true},   {0, 4, false, false},  {10, 1, false, false},
      {10, 3, false, false}, {10, 5, false, false}, {3, 2, false, false},  {3, 6, false, false},
  };
  for (const Case& c : cases) {
    screen.cleardevice();
    screen.putpixel(101 + c.Dx, 93 + c.Dy, 3);
    EXPECT_EQ(NextCellInked(screen, 101, 93), c.Next) << c.Dx << "," << c.Dy;
    EXPECT_EQ(OwnCellInked(screen, 101, 93), c.Own) << c.Dx << "," << c.Dy;
  }
}

// The cursor types along row 93 until the cell ahead touches the picture, then jumps; the next
// key acts at the start of row 103 as after Enter: a letter is typed there, a Backspace goes
// back to the cell across the right margin of row 93 and erases it. (In insert mode the typing
// would push the picture on.)
TEST_F(TextFlow, TheKeyAfterAJumpActsAtTheStartOfTheNextRow) {
  struct Case {
    std::uint8_t Key;
    int X, Y, Column, LineStart;
  };
  for (const Case& c : {Case{'D', 21, 103, 2, 13}, Case{Backspace, 621, 93, 1, 621}}) {
    screen.cleardevice();
    state.Text.InsertMode = 1;
    Ink(320, 93, 600, 100);
    screen.setcolor(12);
    screen.outtextxy(621, 93, "Q");
    PlaceCursor(13, 93, 1);
    state.Text.FlowMode = 1;
    for (int i = 0; i < 37; ++i) Type("H");
    EXPECT_TRUE(CellHolds(301, 93, 'H', 12, 0));
    EXPECT_EQ(state.Text.TextCursor.X, 309);
    Key({c.Key});
    ExpectCursor(c.X, c.Y, c.Column, c.LineStart);
    EXPECT_TRUE(CellHolds(309, 93, ' ', 0, 0));
    EXPECT_TRUE(CellHolds(13, 103, c.Key == Backspace ? ' ' : c.Key, 12, 0)) << int{c.Key};
    EXPECT_TRUE(CellHolds(621, 93, c.Key == Backspace ? ' ' : 'Q', 12, 0)) << int{c.Key};
  }
}

// One row down per pass past every row whose second cell is taken; at the bound the mode
// switches itself off.
TEST_F(TextFlow, JumpsOneRowPerPass) {
  Ink(21, 33, 27, 100);
  PlaceCursor(13, 33, 1);
  state.Text.FlowMode = 1;
  for (int y = 43; y <= 103; y += 10) {
    Pass();
    EXPECT_EQ(state.Text.TextCursor.Y, y);
  }
  Pass();
  EXPECT_EQ(state.Text.TextCursor.Y, 103);
  Ink(21, 33, 27, 460);
  Passes(34);
  EXPECT_EQ(state.Text.TextCursor.Y, 443);
  EXPECT_EQ(state.Text.FlowMode, 1);
  Pass();
  ExpectCursor(13, 443, 1, 13);
  EXPECT_EQ(state.Text.FlowMode, 0);
  EXPECT_EQ(state.Text.FlowButtonCount, 1);
}

TEST_F(TextFlow, FlowAroundLandsTwoCellsBehindTheInk) {
  struct Case {
    const char* Name;
    int LeftMargin, MarkX1, MarkX2, X, Column;
    int ExpectedX, ExpectedY, ExpectedColumn, ExpectedLineStart;
  };
  const Case cases[] = {
      {"a mark one cell wide", 8, 109, 115, 101, 12, 125, 93, 15, 52},
      {"three cells", 8, 109, 131, 101, 12, 141, 93, 17, 78},
      {"past x 620", 8, 613, 632, 605, 75, 29, 103, 1, 39},
      {"past x 620, moved margin", 80, 613, 632, 605, 75, 101, 103, 1, 111},
      {"the two cells beyond pass x 620", 8, 613, 619, 605, 75, 629, 93, 78, 52},
  };
  state.Text.FlowMode = 2;
  for (const Case& c : cases) {
    screen.cleardevice();
    Ink(c.MarkX1, 93, c.MarkX2, 100);
    state.Text.LeftMargin = static_cast<std::int16_t>(c.LeftMargin);
    PlaceCursor(c.X, 93, c.Column);
    Pass();
    EXPECT_EQ(state.Text.TextCursor.X, c.ExpectedX) << c.Name;
    EXPECT_EQ(state.Text.TextCursor.Y, c.ExpectedY) << c.Name;
    EXPECT_EQ(state.Text.TextCursor.Column, c.ExpectedColumn) << c.Name;
    EXPECT_EQ(state.Text.TextCursor.LineStartX, c.ExpectedLineStart) << c.Name;
  }
}

// Ink everywhere: a painted background, or a cursor driven far above the page where reads give
// the background number. The search runs to its bound within the pass and switches the mode off.
TEST_F(TextFlow, ASearchOverInkEverywhereStopsAtTheLastRow) {
  for (int start_y : {33, -29997}) {
    state.Text.FlowMode = 2;
    Ink(0, 0, 639, 479);
    PlaceCursor(13, start_y, 1);
    Pass();
    EXPECT_EQ(state.Text.FlowMode, 0) << start_y;
    ExpectCursor(29, 443, 1, 39);
    EXPECT_EQ(screen.getpixel(0, 20), 10);  // the frame drawn again
    EXPECT_EQ(state.Text.FlowButtonCount, 1);
  }
}

TEST_F(TextFlow, EndOnAFreeCellStaysThere) {
  PlaceCursor(101, 93, 12, 13);
  ExtendedKey(End);
  ExpectCursor(101, 93, 13, 26);
  EXPECT_TRUE(state.Key.KeyHandled);
  EXPECT_TRUE(CellHolds(101, 93, ' ', 0, 0));
}

// The vertical grid lines lie in the last column of each cell, which the own-cell probe reads.
TEST_F(TextFlow, EndWithTheVerticalGridShownRunsToTheBound) {
  state.Text.FlowMode = 1;
  ExtendedKey(F4);
  ExtendedKey(End);
  EXPECT_EQ(state.Text.FlowMode, 0);
  ExpectCursor(13, 443, 1, 13);
}

// The new row's first cell taken and its second free: Column 0 there, and the loop head puts
// the cursor at LineStartX, five pixels right of the free cell.
TEST_F(TextFlow, EndAcrossARowEndsOffTheGrid) {
  Ink(605, 93, 632, 100);
  Ink(13, 103, 20, 110);
  PlaceCursor(605, 93, 75);
  ExtendedKey(End);
  ExpectCursor(26, 103, 1, 26);
}

// Column runs ahead of the cursor: End counts every cell it tests, and the line is closed.
TEST_F(TextFlow, EndCountsTheCellsItTests) {
  Key({Enter});
  for (int i = 0; i < 40; ++i) Type("H");
  EXPECT_EQ(state.Text.TextCursor.Column, 41);
  ExtendedKey(Home);
  ExtendedKey(End);
  EXPECT_EQ(state.Text.TextCursor.X, 333);
  EXPECT_EQ(state.Text.TextCursor.Column, 82);
  Type("Z");
  Key({Backspace});
  EXPECT_TRUE(CellHolds(333, 43, ' ', 0, 0));
  EXPECT_TRUE(CellHolds(325, 43, 'H', 12, 0));
}

}  // namespace
}  // namespace pagedit
