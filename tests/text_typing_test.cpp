#include <gtest/gtest.h>

#include "drawing/paint_tools.h"
#include "editor_fixture.h"
#include "text/deleting.h"
#include "text/typing.h"

namespace pagedit {
namespace {

using CharacterCode::Enter, CharacterCode::Tab, ScanCode::Home, ScanCode::Up, ScanCode::Down;

using Typing = TextEditor;

// The centre pixel tells the paper; a centre in the glyph colour belongs to an older glyph and
// gives paper 0. The glyph colour is DrawColour as drawn, by its low four bits, and a key that
// wraps to the next row gets its paper by the same rule.
TEST_F(Typing, ALetterFillsItsCellWithThePaperAtItsCentre) {
  struct Case {
    int Paper;
    std::int16_t DrawColour;
    bool Wrapped;
    int Fill;
  };
  const Case cases[] = {
      {0, 12, false, 0},  {3, 12, false, 3},  {12, 12, false, 0}, {1, 17, false, 0},
      {12, 28, false, 0}, {15, -1, false, 0}, {1, 12, false, 1},  {12, 17, false, 12},
      {3, 12, true, 3},   {12, 12, true, 0},  {1, 17, true, 0},   {12, 17, true, 12},
  };
  for (const Case& c : cases) {
    state.Colours.DrawColour = c.DrawColour;
    Paint(13, 33, 20, 40, c.Paper);
    // A cursor past the right margin of the row above wraps onto the same cell.
    if (c.Wrapped)
      PlaceCursor(629, 23, 20);
    else
      PlaceCursor(13, 33, 1);
    Type("A");
    EXPECT_TRUE(CellHolds(13, 33, 'A', ColourAsDrawn(c.DrawColour), c.Fill))
        << "paper " << c.Paper << ", DrawColour " << c.DrawColour << (c.Wrapped ? ", wrapped" : "");
    EXPECT_EQ(state.Text.TextCursor.X, 21);
    EXPECT_EQ(state.Text.TextCursor.Column, c.Wrapped ? 1 : 2);
  }
}

TEST_F(Typing, InsertModePushesTheRowOnAndOverwriteModeDoesNot) {
  Type("AB");
  ExtendedKey(Home);
  Type("C");
  EXPECT_TRUE(CellHolds(13, 33, 'C', 12, 0));
  EXPECT_TRUE(CellHolds(21, 33, 'A', 12, 0));
  EXPECT_TRUE(CellHolds(29, 33, 'B', 12, 0));
  state.Text.InsertMode = 1;
  ExtendedKey(Home);
  Type("D");
  EXPECT_TRUE(CellHolds(13, 33, 'D', 12, 0));
  EXPECT_TRUE(CellHolds(21, 33, 'A', 12, 0));
}

// The whole band Y - 1 .. Y + 8 moves; the last cell before the margin is lost and nothing at
// or right of the margin changes.
TEST_F(Typing, TheInsertShiftMovesTheBandUpToTheMargin) {
  screen.putpixel(615, 36, 6);
  screen.putpixel(624, 36, 5);
  screen.putpixel(14, 32, 3);  // the band's top row
  screen.putpixel(14, 42, 3);  // the next band
  Type("A");
  EXPECT_EQ(screen.getpixel(623, 36), 6);
  EXPECT_EQ(screen.getpixel(624, 36), 5);
  EXPECT_EQ(screen.getpixel(22, 32), 3);
  EXPECT_EQ(screen.getpixel(22, 42), 0);
  EXPECT_EQ(screen.getpixel(14, 42), 3);
}

// The row shifts move whole spans; they must give what one getpixel and putpixel per pixel
// give, in the order that reads nothing already written, wherever the arrow keys have taken the
// cursor.
TEST(RowShift, EqualsThePixelByPixelShift) {
  struct Position {
    int X, Y, RightMargin;
  };
  const Position positions[] = {{13, 33, 624},  {301, 443, 320},    {101, 443, 320},
                                {-3, 33, 624},  {-32763, 100, 624}, {13, -7, 624},
                                {13, 475, 624}, {613, 200, 624},    {621, 200, 624}};
  for (bool right : {true, false})
    for (const Position& c : positions) {
      Surface screen;
      FillWithNoise(screen, 5);
      screen.setbkcolor(7);
      Surface expected = screen;
      auto copy = [&](int from, int to, int y) {
        expected.putpixel(to, y, expected.getpixel(from, y));
      };
      for (int y = c.Y - 1; y <= c.Y + 8; ++y) {
        if (right)
          for (int x = c.RightMargin - 9; x >= c.X; --x) copy(x, x + 8, y);
        else
          for (int x = c.X + 8; x <= c.RightMargin; ++x) copy(x, x - 8, y);
      }
      TestDevice device;
      EditorState state(screen, device, PaintToolsInCycle);
      state.Text.RightMargin = static_cast<std::int16_t>(c.RightMargin);
      state.Text.TextCursor.X = static_cast<std::int16_t>(c.X);
      state.Text.TextCursor.Y = static_cast<std::int16_t>(c.Y);
      if (right)
        ShiftRowRight(state);
      else
        ShiftRowLeft(state);
      EXPECT_TRUE(SamePage(screen, expected))
          << (right ? "right" : "left") << " from " << c.X << "," << c.Y;
    }
}

// A line begun by Enter has Column 1 at its first cell, a click counts from the screen's left
// edge: the column limit or the right margin ends the line, whichever comes first.
TEST_F(Typing, LinesEndAtTheMarginWrapOrTheColumnLimit) {
  struct Case {
    int LeftMargin, RightMargin;
    bool Clicked;
    int KeysOnTheLine;  // the last one starts the next row
    int XAfter;
  };
  const Case cases[] = {
      {8, 624, false, 77, 13},   // the 77th key at x 621 meets the limit
      {8, 320, false, 40, 21},   // the 40th arrives past the margin and wraps
      {80, 624, false, 69, 93},  // 68 cells between the margins, then the wrap
      {80, 624, true, 68, 85},   // clicked at x 85: Column 10, the limit at x 621
  };
  for (const Case& c : cases) {
    state.Text.LeftMargin = static_cast<std::int16_t>(c.LeftMargin);
    state.Text.RightMargin = static_cast<std::int16_t>(c.RightMargin);
    PlaceCursor(c.LeftMargin + 5, 33, 1);
    if (c.Clicked) {
      MouseTo(c.LeftMargin + 14, 54);  // the Pointer on the cell at LeftMargin + 5 of row 43
      device.Mouse().Press(MouseButton::Left);
      Pass();
      device.Mouse().Release(MouseButton::Left);
      MouseTo(320, 300);  // the Pointer off the row
    } else {
      Key({Enter});
    }
    ASSERT_EQ(state.Text.TextCursor.Y, 43);
    int keys = 0;
    while (state.Text.TextCursor.Y == 43 && keys < 100) {
      Type("H");
      ++keys;
    }
    EXPECT_EQ(keys, c.KeysOnTheLine) << c.LeftMargin << "-" << c.RightMargin;
    EXPECT_EQ(state.Text.TextCursor.Y, 53);
    EXPECT_EQ(state.Text.TextCursor.X, c.XAfter);
    EXPECT_EQ(state.Text.TextCursor.Column, 1);
    if (c.XAfter > c.LeftMargin + 5) {
      EXPECT_TRUE(CellHolds(c.LeftMargin + 5, 53, 'H', 12, 0));  // the wrapped key
    }
    screen.cleardevice();
  }
}

// The key at the limit is drawn over what the cell holds; on the last row the cursor stays
// below it until a key event reaches the row bound.
TEST_F(Typing, TheLimitBreakDrawsWithoutAFill) {
  Paint(621, 443, 628, 450, 12);
  PlaceCursor(621, 443, 77);
  Type("H");
  EXPECT_TRUE(CellHolds(621, 443, 'H', 12, 12));
  EXPECT_EQ(state.Text.TextCursor.Y, 453);
  EXPECT_EQ(state.Text.TextCursor.X, 13);
  Key({Tab});
  EXPECT_EQ(state.Text.TextCursor.Y, 443);
}

// The wrap replaces the first cell of the next row, pushing nothing, with the paper found there
// before the row is kept on the page: on the last row, at y 457.
TEST_F(Typing, AWrapOnTheLastRowTakesItsPaperFromBelowIt) {
  screen.putpixel(17, 457, 3);
  screen.putpixel(25, 447, 5);
  PlaceCursor(629, 443, 20);
  Type("H");
  EXPECT_TRUE(CellHolds(13, 443, 'H', 12, 3));
  EXPECT_EQ(screen.getpixel(25, 447), 5);
  EXPECT_EQ(state.Text.TextCursor.X, 21);
  EXPECT_EQ(state.Text.TextCursor.LineStartX, 21);
  EXPECT_EQ(state.Text.TextCursor.Column, 1);
}

TEST_F(Typing, AClickIsKeptInsideTheMargins) {
  struct Case {
    int PointerX, PointerY, OldX, LeftMargin, RightMargin;
    int X, Y, Column, MarginGuide;
  };
  const Case cases[] = {
      {100, 100, 13, 8, 624, 101, 93, 12, 0},
      {12, 34, 13, 8, 624, 13, 33, 1, 0},       // the canvas corner
      {623, 445, 13, 8, 624, 621, 443, 77, 0},  // the far corner
      {100, 100, 637, 8, 624, 619, 93, 12, 2},  // the old X past the right margin
      {100, 100, 13, 80, 624, 85, 93, 12, 1},   // the old X left of the margin (Home)
      {20, 100, 85, 80, 624, 85, 93, 2, 1},     // a click left of the margin
      {500, 100, 101, 8, 320, 315, 93, 62, 2},  // a click right of the margin
  };
  for (const Case& c : cases) {
    state.Pointer.PointerX = static_cast<std::int16_t>(c.PointerX);
    state.Pointer.PointerY = static_cast<std::int16_t>(c.PointerY);
    state.Text.TextCursor.X = static_cast<std::int16_t>(c.OldX);
    state.Text.LeftMargin = static_cast<std::int16_t>(c.LeftMargin);
    state.Text.RightMargin = static_cast<std::int16_t>(c.RightMargin);
    state.Text.MarginGuide = 0;
    PlaceCursorAtPointer(state);
    EXPECT_EQ(state.Text.TextCursor.X, c.X)
        << c.PointerX << "," << c.PointerY << " from " << c.OldX;
    EXPECT_EQ(state.Text.TextCursor.Y, c.Y);
    EXPECT_EQ(state.Text.TextCursor.Column, c.Column);
    EXPECT_EQ(state.Text.MarginGuide, c.MarginGuide);
    EXPECT_EQ(state.Text.TextCursor.LineStartX, 13);
  }
}

// Pulled back to the margin first, the cursor reaches the clicked cell on the next pass with
// the button still held.
TEST_F(Typing, AHeldClickReachesItsCellOnTheNextPass) {
  for (int i = 0; i < 10; ++i) Key({Tab});
  MouseTo(108, 108);
  device.Mouse().Press(MouseButton::Left);
  Pass();
  EXPECT_EQ(state.Text.TextCursor.X, 619);
  EXPECT_EQ(state.Text.MarginGuide, 2);
  Pass();
  EXPECT_EQ(state.Text.TextCursor.X, 101);
  EXPECT_EQ(state.Text.MarginGuide, 0);
}

// The cursor keys have no bound; only a key event that reaches the row bound brings Y back,
// and typing off the page goes through the surface's clipping.
TEST_F(Typing, TheCursorKeysDriveTheCursorOffThePage) {
  for (int i = 0; i < 4; ++i) ExtendedKey(Up);
  EXPECT_EQ(state.Text.TextCursor.Y, -7);
  Type("HH");
  EXPECT_EQ(state.Text.TextCursor.X, 29);
  for (int i = 0; i < 50; ++i) ExtendedKey(Down);
  EXPECT_EQ(state.Text.TextCursor.Y, 493);
  Type("H");
  EXPECT_EQ(state.Text.TextCursor.Y, 443);
  EXPECT_TRUE(CellHolds(29, 443, 'H', 12, 0));
  state.Text.LeftMargin = 80;
  ExtendedKey(Home);
  Type("H");
  EXPECT_TRUE(CellHolds(13, 443, 'H', 12, 0));  // left of the margin
  EXPECT_EQ(state.Text.TextCursor.Column, 5);
}

TEST_F(Typing, CommandKeysDrawNothing) {
  Type("H");
  const Surface before = screen;
  for (std::uint8_t code : {Tab, ControlCode('A')}) Key({code});
  for (std::uint8_t scan : {Home, ScanCode::F1, ScanCode::F2}) ExtendedKey(scan);
  EXPECT_TRUE(SamePage(screen, before));
}

}  // namespace
}  // namespace pagedit
