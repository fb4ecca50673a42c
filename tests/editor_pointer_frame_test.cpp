// The editor's base on a started editor: the Pointer over the page, the frame and its buttons'
// looks, the margin markers, and the messages of a start-up without a mouse or a pointer picture.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editor/frame.h"
#include "editor/pointer.h"
#include "editor_fixture.h"

namespace pagedit {
namespace {

using Editor = EditorFixture;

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

TEST_F(Editor, FrameLayout) {
  Start();
  struct Case {
    int X, Y, Colour;
  };
  const Case cases[] = {
      {0, 20, 10},   {639, 459, 10}, {6, 26, 10},   {633, 453, 10},  // frame rectangles
      {30, 5, 4},    {24, 4, 12},    {616, 16, 12},                  // title strip
      {3, 460, 8},   {62, 460, 7},   {0, 479, 7},   {62, 479, 7},    // L RPG bevels
      {1, 461, 1},   {20, 470, 4},   // the gap keeps the bar, the face is 4
      {608, 462, 1}, {620, 475, 4},  // NEW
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
  EXPECT_EQ(screen.getpixel(63, 465), 7);  // TRD: bevel colours swapped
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
  constexpr std::string_view message =
      "Eg\x82r nem m\x81k\x94"
      "dik";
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
