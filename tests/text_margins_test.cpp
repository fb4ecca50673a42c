#include <gtest/gtest.h>

#include "editor/pointer.h"
#include "editor_fixture.h"
#include "loop/overlay_phase.h"
#include "pc/font.h"
#include "text/margins.h"

namespace pagedit {
namespace {

constexpr int TopStripMouseY = 30, BottomStripMouseY = 463;  // the Pointer at y 22 and 455

class Margins : public EditorFixture {
 protected:
  void SetUp() override {
    Start();
    Pass();
  }

  // A press on a strip with the Pointer at pointer_x, held for one pass.
  void PressStrip(int pointer_x, int mouse_y) {
    MouseTo(pointer_x + 8, mouse_y);
    device.Mouse().Press(MouseButton::Left);
    Pass();
    device.Mouse().Release(MouseButton::Left);
  }

  // The guide line at margin + 4 is three pixels wide and shows only while the overlays are
  // shown; taking them off leaves the page as it was.
  ::testing::AssertionResult GuideLineShown(int margin) {
    const Surface before = screen;
    DrawOverlays(state, OverlayHalf::Showing);
    const Surface shown = screen;
    DrawOverlays(state, OverlayHalf::Removing);
    if (!SamePage(screen, before)) return ::testing::AssertionFailure() << "the page changed";
    for (int x = margin + 2; x <= margin + 6; ++x) {
      const bool inside = x >= margin + 3 && x <= margin + 5;
      if ((shown.getpixel(x, 200) != before.getpixel(x, 200)) != inside)
        return ::testing::AssertionFailure() << "column " << x;
    }
    if (shown.getpixel(margin + 4, 26) == before.getpixel(margin + 4, 26) ||
        shown.getpixel(margin + 4, 453) == before.getpixel(margin + 4, 453) ||
        shown.getpixel(margin + 4, 454) != before.getpixel(margin + 4, 454))
      return ::testing::AssertionFailure() << "the line's ends";
    return ::testing::AssertionSuccess();
  }
};

// The marker snaps to the multiple of 8 nearest the Pointer, ties going up, and keeps 8 pixels
// from the other margin.
TEST_F(Margins, TheMarkerSnapsToTheNearestMultipleOfEight) {
  struct Case {
    bool Left;
    int PointerX, Expected;
  };
  const Case cases[] = {
      {true, 35, 32},    {true, 36, 40},   {true, 37, 40},   {false, 300, 304},
      {false, 299, 296}, {false, 45, 48},  {false, 44, 48},   // stops at LeftMargin + 8
      {false, 620, 624}, {true, 619, 616}, {true, 620, 616},  // stops at RightMargin - 8
  };
  for (const Case& c : cases) {
    PressStrip(c.PointerX, c.Left ? TopStripMouseY : BottomStripMouseY);
    EXPECT_EQ(c.Left ? state.Text.LeftMargin : state.Text.RightMargin, c.Expected) << c.PointerX;
  }
}

// The drags pull the cursor onto a grid cell inside the new margin; a cursor on the cell
// across the new right margin stays.
TEST_F(Margins, ADragPullsTheCursorInside) {
  struct Case {
    bool Left;
    int X, PointerX, ExpectedX;
  };
  const Case cases[] = {{true, 13, 37, 45}, {false, 501, 300, 301}, {false, 301, 300, 301}};
  for (const Case& c : cases) {
    state.Text.TextCursor = {static_cast<std::int16_t>(c.X), 93, 7, 13};
    PressStrip(c.PointerX, c.Left ? TopStripMouseY : BottomStripMouseY);
    EXPECT_EQ(state.Text.TextCursor.X, c.ExpectedX) << c.X;
    EXPECT_EQ(state.Text.TextCursor.Y, 93);
    EXPECT_EQ(state.Text.TextCursor.Column, 7);
    EXPECT_EQ(state.Text.TextCursor.LineStartX, 13);
  }
}

TEST_F(Margins, TheGuideLineShowsWhileTheStripIsPressed) {
  MouseTo(45, TopStripMouseY);
  device.Mouse().Press(MouseButton::Left);
  Pass();
  EXPECT_TRUE(GuideLineShown(40));
  device.Mouse().Release(MouseButton::Left);
  Pass();
  EXPECT_EQ(state.Hits.TopStripState, 1);
  const Surface before = screen;
  DrawMarginGuides(state, OverlayHalf::Showing);
  EXPECT_TRUE(SamePage(screen, before));
}

// A click pulled back to a margin shows that margin's line for the passes the button is held.
TEST_F(Margins, AClickPulledBackShowsTheGuideLine) {
  state.Text.LeftMargin = 80;
  MouseTo(28, 108);
  device.Mouse().Press(MouseButton::Left);
  Pass();
  EXPECT_EQ(state.Text.TextCursor.X, 85);
  EXPECT_TRUE(GuideLineShown(80));
  device.Mouse().Release(MouseButton::Left);
  Pass();
  EXPECT_EQ(state.Text.MarginGuide, 0);
}

TEST_F(Margins, PaintModesNeitherDragNorShowTheLine) {
  state.Paint.ToolMode = 2;
  state.Hits.TopStripState = 2;
  state.Text.MarginGuide = 1;
  state.Pointer.PointerX = 100;
  const Surface before = screen;
  DragMargins(state);
  DrawMarginGuides(state, OverlayHalf::Showing);
  EXPECT_EQ(state.Text.LeftMargin, 8);
  EXPECT_TRUE(SamePage(screen, before));
}

// The old marker is taken off by drawing its glyph in colour 0: only its set pixels change, so
// whatever it covered (a frame line, paint) shows a gap there until the next frame.
TEST_F(Margins, TheOldMarkerIsDrawnAgainInColourZero) {
  screen.setfillstyle(SOLID_FILL, 3);
  screen.bar(8, 20, 15, 27);
  screen.setcolor(12);
  screen.outtextxy(8, 20, "\x1f");
  PressStrip(37, TopStripMouseY);
  ErasePointer(state);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      const bool set = (Cp437Glyphs[31][row] & (0x80 >> column)) != 0;
      EXPECT_EQ(screen.getpixel(8 + column, 20 + row), set ? 0 : 3) << column << "," << row;
      if (set) {
        EXPECT_EQ(screen.getpixel(40 + column, 20 + row), 12) << column << "," << row;
      }
    }
}

}  // namespace
}  // namespace pagedit
