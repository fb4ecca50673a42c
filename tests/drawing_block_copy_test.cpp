// Block selection with the right button, the mouse window around it, and Ctrl+V.
#include "drawing_editor_fixture.h"

namespace pagedit {
namespace {

constexpr std::uint8_t CtrlV = ControlCode('V');

class BlockCopy : public DrawingEditor {
 protected:
  void SetUp() override {
    DrawingEditor::SetUp();
    PaintStripesOnPage(12, 34, 628, 445);  // inside the frame, which a paste repairs
  }
  void StartSelectionAt(int x, int y) {
    PointerTo(x, y);
    Press(MouseButton::Right);
    Pass();
  }
  void SelectBlock(int from_x, int from_y, int to_x, int to_y) {
    StartSelectionAt(from_x, from_y);
    PointerTo(to_x, to_y);
    Pass();
    Release(MouseButton::Right);
    Pass();
  }
  void PasteAt(int x, int y) {
    PointerTo(x, y);
    Pass();
    Key({CtrlV});
  }
  static int BlockWidth(const ImageBuffer& block) { return block.at(0) | block.at(1) << 8; }
  static int BlockHeight(const ImageBuffer& block) { return block.at(2) | block.at(3) << 8; }
  void ExpectMouseLimits(int min_x, int min_y, int max_x, int max_y) {
    const MouseDriver& mouse = device.Mouse();
    EXPECT_EQ(mouse.MinX(), min_x);
    EXPECT_EQ(mouse.MinY(), min_y);
    EXPECT_EQ(mouse.MaxX(), max_x);
    EXPECT_EQ(mouse.MaxY(), max_y);
  }
  // The pasted rectangle at `to` holds what `source` showed at `from`.
  static ::testing::AssertionResult SameArea(const Surface& page, int to_x, int to_y,
                                             const Surface& source, int from_x, int from_y,
                                             int width, int height) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (page.getpixel(to_x + x, to_y + y) != source.getpixel(from_x + x, from_y + y))
          return ::testing::AssertionFailure() << "block pixel (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(BlockCopy, TheSelectionExampleCopiesAndPastesOnTheGrid) {
  state.Paint.ToolMode = 2;  // a paint tool stays current; the right button never paints
  const Surface before = Page();
  StartSelectionAt(100, 100);
  EXPECT_EQ(state.Block.SelectionStartX, 104);
  EXPECT_EQ(state.Block.SelectionStartY, 90);
  ExpectMouseLimits(12, 12, 404, 390);
  PointerTo(180, 150);
  Pass();
  // The frame, in colour 9, from (100, 91) to (180, 141), blinks in the first wait.
  for (auto [x, y] : {std::pair{140, 91}, {100, 116}, {180, 116}, {140, 141}})
    EXPECT_EQ(DuringFirstWait().getpixel(x, y) ^ screen.getpixel(x, y), 9) << x << "," << y;
  EXPECT_TRUE(SamePage(Page(), before));
  Release(MouseButton::Right);
  Pass();
  // The block is the frame's rectangle.
  EXPECT_EQ(state.Block.BlockSize, 4u + 81 * 51);
  EXPECT_EQ(BlockWidth(state.Block.BlockImage), 81);
  EXPECT_EQ(BlockHeight(state.Block.BlockImage), 51);
  ExpectMouseLimits(12, 12, 631, 480);
  EXPECT_EQ(state.Paint.ToolMode, 2);
  EXPECT_TRUE(SamePage(Page(), before));
  PasteAt(300, 200);
  const Surface pasted = Page();
  EXPECT_TRUE(SameArea(pasted, 300, 191, before, 100, 91, 81, 51));
  EXPECT_EQ(pasted.getpixel(299, 191), before.getpixel(299, 191));
  EXPECT_EQ(pasted.getpixel(381, 191), before.getpixel(381, 191));
}

// Whichever way it is dragged, the block is the rectangle the frame showed. Dragged up and left
// the sprite lies over the rectangle at the release, and the block holds the page without it.
TEST_F(BlockCopy, BlocksInEveryDirection) {
  struct Case {
    int FromX, FromY, ToX, ToY;
    int Left, Top, Width, Height;
  };
  const Case cases[] = {
      {100, 100, 180, 150, 100, 91, 81, 51},
      {100, 100, 101, 101, 100, 91, 1, 1},  // within one cell: the frame's single pixel
      {180, 150, 100, 100, 100, 91, 81, 51},
      {100, 150, 180, 100, 100, 91, 81, 51},
  };
  const Surface before = Page();
  for (const Case& c : cases) {
    SelectBlock(c.FromX, c.FromY, c.ToX, c.ToY);
    EXPECT_EQ(BlockWidth(state.Block.BlockImage), c.Width) << c.FromX << "," << c.FromY;
    EXPECT_EQ(BlockHeight(state.Block.BlockImage), c.Height) << c.FromX << "," << c.FromY;
    PasteAt(300, 250);
    EXPECT_TRUE(SameArea(Page(), 300, 241, before, c.Left, c.Top, c.Width, c.Height))
        << c.FromX << "," << c.FromY;
  }
}

// The mouse window reaches 300 pixels from the start cell; dragged to its far corner, the
// largest block the window allows is copied and pasted whole.
TEST_F(BlockCopy, TheLargestBlockOfTheWindowIsCopiedWhole) {
  const Surface before = Page();
  StartSelectionAt(330, 440);
  ExpectMouseLimits(28, 130, 628, 730);
  PointerTo(-100, -100);  // kept at the window's corner
  Pass();
  Release(MouseButton::Right);
  Pass();
  const int width = BlockWidth(state.Block.BlockImage),
            height = BlockHeight(state.Block.BlockImage);
  EXPECT_EQ(width, 305);
  EXPECT_EQ(height, 321);
  PasteAt(308, 40);
  EXPECT_TRUE(SameArea(Page(), 308, 31, before, 20, 111, width, height));
}

TEST_F(BlockCopy, PasteEdges) {
  SelectBlock(100, 100, 180, 150);  // 81 x 51 from (100, 91)
  const Surface before = Page();
  // Past the right edge: not drawn at all.
  PasteAt(580, 200);
  EXPECT_TRUE(SamePage(Page(), before));
  // Past the bottom: the rows below the screen are dropped, the frame repaired over the rest.
  PasteAt(300, 445);
  const Surface page = Page();
  EXPECT_TRUE(SameArea(page, 300, 441, before, 100, 91, 81, 12));  // down to the inner frame
  EXPECT_EQ(page.getpixel(320, 453), 10);
  EXPECT_EQ(page.getpixel(320, 461), 1);
}

TEST_F(BlockCopy, CtrlVWithoutABlockOnlyRepairsTheFrame) {
  ErasePointer(state);
  screen.putpixel(0, 100, 3);  // paint over the frame
  DrawPointer(state);
  const std::int16_t cursor_x = state.Text.TextCursor.X;
  PasteAt(300, 200);
  EXPECT_EQ(Page().getpixel(0, 100), 10);
  EXPECT_EQ(state.Text.TextCursor.X, cursor_x);  // handled, not typed
  EXPECT_TRUE(state.Block.BlockImage.empty());
}

// Off the canvas with the right button the frame is not shown; back on it the selection goes on
// from the same start, in the same window. Let go off the canvas, the selection is in progress
// until the Pointer is back on the canvas with no button: then it is abandoned, nothing is
// copied, and the mouse is free again.
TEST_F(BlockCopy, AbandonedSelectionKeepsTheOldBlockAndFreesTheMouse) {
  const Surface before = Page();
  SelectBlock(100, 100, 180, 150);
  const ImageBuffer first_block = state.Block.BlockImage;
  StartSelectionAt(300, 400);
  ExpectMouseLimits(12, 90, 604, 690);
  PointerTo(200, 460);  // over the toolbar, between the hit rectangles of its buttons
  Pass();
  EXPECT_FALSE(state.Block.SelectionActive);
  EXPECT_TRUE(state.Block.SelectionStarted);
  EXPECT_EQ(DuringFirstWait().getpixel(300, 420), screen.getpixel(300, 420));  // no frame
  PointerTo(200, 300);
  Pass();
  EXPECT_TRUE(state.Block.SelectionActive);
  EXPECT_EQ(state.Block.SelectionStartX, 304);
  EXPECT_EQ(state.Block.SelectionStartY, 390);
  ExpectMouseLimits(12, 90, 604, 690);
  PointerTo(200, 460);
  Pass();
  Release(MouseButton::Right);
  Pass();
  ExpectMouseLimits(12, 90, 604, 690);
  PointerTo(300, 300);
  Pass();
  EXPECT_FALSE(state.Block.SelectionStarted);
  EXPECT_EQ(state.Block.BlockImage, first_block);
  ExpectMouseLimits(12, 12, 631, 480);
  PasteAt(200, 200);
  EXPECT_TRUE(SameArea(Page(), 196, 191, before, 100, 91, 81, 51));
}

// The window's bottom limit has no bound, so the mouse, and with it the Pointer, can go below
// the screen; drawing and taking off the sprite there touch nothing outside the screen.
TEST_F(BlockCopy, PointerBelowTheScreen) {
  const Surface before = Page();
  StartSelectionAt(300, 440);
  ExpectMouseLimits(12, 130, 604, 730);
  PointerTo(300, 2000);
  Pass();
  EXPECT_EQ(state.Pointer.PointerY, 722);
  Release(MouseButton::Right);
  Pass();
  Key({CtrlV});  // no block yet, and the paste position is below the screen anyway
  EXPECT_TRUE(SamePage(Page(), before));
  for (int y : {464, 479, 480, 722, 780}) {
    for (int x : {300, 623, 631}) {
      ErasePointer(state);
      state.Pointer.PointerX = static_cast<std::int16_t>(x);
      state.Pointer.PointerY = static_cast<std::int16_t>(y);
      DrawPointer(state);
      ErasePointer(state);
      EXPECT_TRUE(SamePage(screen, before)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace pagedit
