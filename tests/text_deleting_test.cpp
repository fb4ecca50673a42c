#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor_fixture.h"
#include "text/deleting.h"

namespace pagedit {
namespace {

using CharacterCode::Backspace, CharacterCode::Enter;

using Deleting = TextEditor;

// The deleted cell takes what stood in the next one; the last cell before the margin shows twice.
TEST_F(Deleting, InInsertModeTheRowClosesUp) {
  Type("AB");
  screen.putpixel(600, 36, 5);
  screen.putpixel(620, 36, 6);
  Key({Backspace});
  EXPECT_TRUE(CellHolds(13, 33, 'A', 12, 0));
  EXPECT_TRUE(CellHolds(21, 33, ' ', 12, 0));
  EXPECT_EQ(screen.getpixel(592, 36), 5);
  EXPECT_EQ(screen.getpixel(612, 36), 6);
  EXPECT_EQ(screen.getpixel(620, 36), 6);
  EXPECT_EQ(state.Text.TextCursor.X, 21);
  EXPECT_EQ(state.Text.TextCursor.Column, 3);
}

TEST_F(Deleting, InOverwriteModeOnlyTheGlyphGoes) {
  state.Text.InsertMode = 1;
  Type("AB");
  screen.putpixel(600, 36, 5);
  Key({Backspace});
  EXPECT_TRUE(CellHolds(21, 33, ' ', 12, 0));
  EXPECT_EQ(screen.getpixel(600, 36), 5);
}

// From the first cell of a line the cursor goes to the cell across the right margin of the row
// above, and erases there; the top row wraps onto itself.
TEST_F(Deleting, BackspaceAtTheLineStartGoesToTheRowAbove) {
  struct Case {
    int LeftMargin, RightMargin, Y, ExpectedY;
  };
  for (const Case& c : {Case{8, 624, 43, 33}, Case{8, 624, 33, 33}, Case{80, 320, 53, 43}}) {
    state.Text.LeftMargin = static_cast<std::int16_t>(c.LeftMargin);
    state.Text.RightMargin = static_cast<std::int16_t>(c.RightMargin);
    const int target = c.RightMargin - 3;
    Paint(target, c.ExpectedY, target + 6, c.ExpectedY + 7, 12);
    PlaceCursor(c.LeftMargin + 5, c.Y, 1);
    Key({Backspace});
    EXPECT_EQ(state.Text.TextCursor.X, target) << c.LeftMargin << " " << c.Y;
    EXPECT_EQ(state.Text.TextCursor.LineStartX, target);
    EXPECT_EQ(state.Text.TextCursor.Y, c.ExpectedY);
    EXPECT_TRUE(CellHolds(target, c.ExpectedY, ' ', 0, 0));
  }
}

// The paper is the first pixel of the 9 x 9 erase area, column by column, not in the glyph
// colour; only glyph-coloured pixels take it.
TEST_F(Deleting, ThePaperColourRule) {
  struct Pixel {
    int X, Y, Colour;
  };
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    std::vector<Pixel> Expected;
  };
  const std::vector<Case> cases = {
      {"glyph on paper 3",
       [&] {
         Paint(21, 43, 29, 51, 3);
         screen.setcolor(12);
         screen.outtextxy(21, 43, "A");
       },
       {{23, 43, 3}, {21, 46, 3}, {29, 51, 3}}},
      {"all glyph colour",
       [&] { Paint(21, 43, 31, 53, 12); },
       {{21, 43, 0}, {29, 51, 0}, {30, 51, 12}, {29, 52, 12}}},
      {"a glyph in another colour",
       [&] {
         screen.setcolor(5);
         screen.outtextxy(21, 43, "A");
       },
       {{23, 43, 5}, {21, 46, 5}}},
      {"column by column",
       [&] {
         Paint(21, 43, 29, 51, 12);
         screen.putpixel(21, 51, 6);
         screen.putpixel(22, 43, 4);
       },
       {{21, 43, 6}, {22, 43, 4}, {23, 43, 6}, {29, 51, 6}}},
      {"the next glyph's first column",
       [&] {
         screen.setcolor(12);
         screen.outtextxy(29, 43, "H");
       },
       {{29, 43, 0}, {30, 43, 12}, {33, 43, 12}}},
  };
  state.Text.InsertMode = 1;
  for (const Case& c : cases) {
    screen.cleardevice();
    c.Setup();
    PlaceCursor(29, 43, 5);
    DeleteBack(state);
    EXPECT_EQ(state.Text.TextCursor.X, 21);
    for (const Pixel& p : c.Expected)
      EXPECT_EQ(screen.getpixel(p.X, p.Y), p.Colour) << c.Name << " at " << p.X << "," << p.Y;
  }
}

// DrawColour has no bounds and glyphs are drawn by its low four bits: Backspace finds them by
// the colour they were drawn in. (Overwrite mode, so that no shift covers the cell.)
TEST_F(Deleting, BackspaceErasesAGlyphOfAnUnboundedDrawingColour) {
  state.Text.InsertMode = 1;
  for (std::int16_t colour :
       {std::int16_t{12}, std::int16_t{17}, std::int16_t{28}, std::int16_t{-4}}) {
    Paint(13, 33, 40, 41, 3);
    PlaceCursor(13, 33, 1);
    state.Colours.DrawColour = colour;
    Type("AB");
    Key({Backspace});
    EXPECT_TRUE(CellHolds(13, 33, 'A', ColourAsDrawn(colour), 3)) << "DrawColour " << colour;
    EXPECT_TRUE(CellHolds(21, 33, ' ', 0, 3)) << "DrawColour " << colour;
    EXPECT_EQ(state.Text.TextCursor.X, 21);
  }
}

// Column keeps counting what was deleted: the line meets its limit that many cells early.
TEST_F(Deleting, BackspaceDoesNotTakeTheColumnBack) {
  Key({Enter});
  Type("ABCDEFGHIJ");
  for (int i = 0; i < 10; ++i) Key({Backspace});
  EXPECT_EQ(state.Text.TextCursor.X, 13);
  EXPECT_EQ(state.Text.TextCursor.Column, 11);
  for (int i = 0; i < 66; ++i) Type("H");
  EXPECT_EQ(state.Text.TextCursor.X, 541);
  Type("H");
  EXPECT_EQ(state.Text.TextCursor.Y, 53);
  EXPECT_EQ(state.Text.TextCursor.X, 13);
}

// A Column of 78 or more closes the typing step until a line begins again.
TEST_F(Deleting, BackspaceDoesNothingOnAClosedLine) {
  for (int column : {78, 90}) {
    Type("AB");
    const Surface before = screen;
    state.Text.TextCursor.Column = static_cast<std::int16_t>(column);
    const std::int16_t x = state.Text.TextCursor.X;
    Key({Backspace});
    EXPECT_TRUE(SamePage(screen, before)) << "Column " << column;
    EXPECT_EQ(state.Text.TextCursor.X, x);
    Key({Enter});
  }
}

}  // namespace
}  // namespace pagedit
