// The PA button's cycle, the brushes, the figures and the brush size keys.
#include "drawing_editor_fixture.h"

namespace pagedit {
namespace {

class PaintTools : public DrawingEditor {
 protected:
  void ChooseTool(std::int16_t tool) {
    state.Paint.ToolMode = tool;
    state.Paint.PaintCycle = static_cast<std::int16_t>((tool + 1) % 6);
  }
  void ClickPa() {
    PointerTo(585, 470);
    Pass();
    Press(MouseButton::Left);
    Pass();
    Release(MouseButton::Left);
    Pass();
  }
  // A pass pressing at the first point, one for each point between with the button held, and
  // one moving to the last point and letting go there.
  void Drag(std::initializer_list<std::pair<int, int>> points) {
    const std::pair<int, int>* point = points.begin();
    PointerTo(point->first, point->second);
    Press(MouseButton::Left);
    Pass();
    for (++point; point < points.end() - 1; ++point) {
      PointerTo(point->first, point->second);
      Pass();
    }
    PointerTo((points.end() - 1)->first, (points.end() - 1)->second);
    Release(MouseButton::Left);
    Pass();
  }
  // A figure pressed at (200, 200) and let go over the toolbar, between the hit rectangles of its
  // buttons: it is left pending.
  void LetFigureGoOverTheToolbar(std::int16_t tool) {
    ChooseTool(tool);
    PointerTo(200, 200);
    Press(MouseButton::Left);
    Pass();
    PointerTo(200, 460);
    Pass();
    Release(MouseButton::Left);
    Pass();
  }
};

TEST_F(PaintTools, SixClicksOnPaCycleTheToolsAndTheButtonLook) {
  struct Step {
    std::int16_t ToolMode, PaintCycle, CaptionColour, TopLeftColour;
  };
  const Step steps[] = {{1, 2, 2, 7}, {2, 3, 10, 7}, {3, 4, 11, 7},
                        {4, 5, 8, 7}, {5, 0, 15, 7}, {0, 1, 2, 8}};
  for (const Step& step : steps) {
    ClickPa();
    EXPECT_EQ(state.Paint.ToolMode, step.ToolMode);
    EXPECT_EQ(state.Paint.PaintCycle, step.PaintCycle);
    const Surface page = Page();
    EXPECT_EQ(page.getpixel(571, 465), step.TopLeftColour);
    EXPECT_TRUE(ShowsText(page, 579, 466, "PA", step.CaptionColour, 4)) << step.ToolMode;
  }
}

TEST_F(PaintTools, PaClickWipesTheBorderStrips) {
  ErasePointer(state);
  for (auto [x, y] : {std::pair{2, 200}, {636, 200}, {300, 2}, {300, 456}})
    screen.putpixel(x, y, 13);
  DrawPointer(state);
  ClickPa();
  for (auto [x, y] : {std::pair{2, 200}, {636, 200}, {300, 2}, {300, 456}})
    EXPECT_EQ(screen.getpixel(x, y), screen.getbkcolor()) << x << "," << y;
}

// The dab replaces every pixel it covers with DrawColour, outline included, so holding the
// brush still changes nothing after the first pass.
TEST_F(PaintTools, RoundBrushLaysSolidDabs) {
  ChooseTool(1);
  PaintStripesOnPage(150, 150, 250, 250);
  const Surface before = Page();
  PointerTo(200, 200);
  Press(MouseButton::Left);
  Pass();
  const Surface dabbed = Page();
  EXPECT_TRUE(SamePage(screen, dabbed));  // the sprite is not shown while the button is held
  for (int y = 178; y <= 222; ++y)
    for (int x = 178; x <= 222; ++x) {
      const double dx = (x - 200) / 19.0, dy = (y - 200) / 19.0;
      const int found = dabbed.getpixel(x, y);
      if (dx * dx + dy * dy <= 0.9) {
        ASSERT_EQ(found, 12) << x << "," << y;
      }
      if (dx * dx + dy * dy >= 1.2) {
        ASSERT_EQ(found, before.getpixel(x, y)) << x << "," << y;
      }
      ASSERT_TRUE(found == 12 || found == before.getpixel(x, y)) << x << "," << y;
    }
  for (auto [x, y] : {std::pair{219, 200}, {181, 200}, {200, 219}, {200, 181}})
    EXPECT_EQ(dabbed.getpixel(x, y), 12);
  Passes(3);
  EXPECT_TRUE(SamePage(Page(), dabbed));
}

// Shown during the first wait of every pass: the round brush's outline is the edge of its dab,
// the square brush's lies two pixels outside its dab (199..217) on every side; both three
// pixels thick.
TEST_F(PaintTools, BrushOutlinesAroundThePointer) {
  struct Case {
    std::int16_t Tool;
    int X, Y;
    bool Changed;
  };
  const Case cases[] = {
      {1, 219, 200, true},  {1, 220, 200, true},  {1, 221, 200, false}, {1, 217, 200, false},
      {1, 200, 181, true},  {1, 200, 179, false}, {1, 200, 183, false}, {1, 181, 200, true},
      {2, 197, 208, true},  {2, 195, 208, false}, {2, 199, 208, false}, {2, 219, 208, true},
      {2, 221, 208, false}, {2, 217, 208, false}, {2, 208, 197, true},  {2, 208, 219, true},
      {2, 208, 221, false},
  };
  PointerTo(200, 200);
  for (const Case& c : cases) {
    ChooseTool(c.Tool);
    Pass();
    const int change = DuringFirstWait().getpixel(c.X, c.Y) ^ screen.getpixel(c.X, c.Y);
    EXPECT_EQ(change, c.Changed ? 12 : 0) << c.Tool << " (" << c.X << ", " << c.Y << ")";
  }
}

TEST_F(PaintTools, SquareBrushCoversItsSizeFromOnePixelUpAndLeft) {
  ChooseTool(2);
  PaintStripesOnPage(150, 150, 250, 250);
  for (auto [width, height] : {std::pair{1, 1}, {19, 19}, {5, 3}}) {
    const Surface before = Page();
    state.Paint.BrushWidth = static_cast<std::int16_t>(width);
    state.Paint.BrushHeight = static_cast<std::int16_t>(height);
    PointerTo(200, 200);
    Press(MouseButton::Left);
    Pass();
    Release(MouseButton::Left);
    Pass();
    const Surface after = Page();
    for (int y = 190; y <= 230; ++y)
      for (int x = 190; x <= 230; ++x) {
        const bool inside = x >= 199 && x <= 200 + width - 2 && y >= 199 && y <= 200 + height - 2;
        ASSERT_EQ(after.getpixel(x, y), inside ? 12 : before.getpixel(x, y))
            << width << " (" << x << ", " << y << ")";
      }
  }
}

TEST_F(PaintTools, BrushKeysStayWithinOneToThreeHundred) {
  struct Case {
    std::int16_t Width, Height;
    std::uint8_t Key;
    std::int16_t NewWidth, NewHeight;
  };
  const Case cases[] = {
      {5, 5, ControlCode('X'), 1, 1},         {295, 295, ControlCode('S'), 300, 300},
      {300, 300, ControlCode('A'), 300, 300}, {1, 1, ControlCode('Y'), 1, 1},
      {19, 19, ControlCode('E'), 20, 19},     {19, 19, ControlCode('D'), 18, 19},
      {19, 19, ControlCode('R'), 19, 20},     {19, 1, ControlCode('F'), 19, 1},
  };
  for (const Case& c : cases) {
    state.Paint.BrushWidth = c.Width;
    state.Paint.BrushHeight = c.Height;
    const std::int16_t cursor_x = state.Text.TextCursor.X;
    Key({c.Key});
    EXPECT_EQ(state.Paint.BrushWidth, c.NewWidth) << int{c.Key};
    EXPECT_EQ(state.Paint.BrushHeight, c.NewHeight) << int{c.Key};
    EXPECT_EQ(state.Text.TextCursor.X, cursor_x) << "typed: " << int{c.Key};
  }
}

TEST_F(PaintTools, ZeroSizeLineOrRectangleIsADotOfTheThickLine) {
  for (std::int16_t tool : {std::int16_t{3}, std::int16_t{4}}) {
    ChooseTool(tool);
    const Surface before = Page();
    Drag({{200, 200}});
    EXPECT_EQ(state.Paint.FigureDrag.RubberBand, 0);
    EXPECT_EQ(state.Paint.FigureDrag.AnchorTaken, 0);
    Surface expected = before;
    for (int y = 199; y <= 201; ++y) expected.putpixel(200, y, 12);
    EXPECT_TRUE(SamePage(Page(), expected)) << tool;
    PaintStripesOnPage(195, 195, 205, 205);  // a fresh spot for the next tool
  }
}

TEST_F(PaintTools, RubberBandBlinksAndTheFigureIsDrawnOnTheRelease) {
  ChooseTool(3);
  PointerTo(100, 100);
  Press(MouseButton::Left);
  Pass();
  PointerTo(200, 100);
  Pass();
  EXPECT_EQ(DuringFirstWait().getpixel(150, 100) ^ screen.getpixel(150, 100), 12);
  EXPECT_EQ(Page().getpixel(150, 100), 0);
  Release(MouseButton::Left);
  Pass();
  EXPECT_EQ(Page().getpixel(150, 100), 12);
  EXPECT_EQ(Page().getpixel(150, 101), 12);
}

// The ellipse has the radii of the last preview, a pass before the release; the Pointer's
// position at the last preview is a corner of its bounding box, whichever way it was dragged.
TEST_F(PaintTools, EllipseTakesTheRadiiOfTheLastPreview) {
  ChooseTool(5);
  for (int direction : {1, -1}) {
    PaintStripesOnPage(100, 100, 300, 300);  // a fresh page for each ellipse
    Drag({{200, 200},
          {200 + 40 * direction, 200 + 20 * direction},
          {200 + 60 * direction, 200 + 30 * direction}});
    EXPECT_EQ(state.Paint.Ellipse.EllipseRadiusX, 60);  // brought up to date after the release step
    const Surface page = Page();
    for (auto [x, y] : {std::pair{240, 200}, {160, 200}, {200, 220}, {200, 180}})
      EXPECT_EQ(page.getpixel(x, y), 12) << direction << " (" << x << ", " << y << ")";
    EXPECT_NE(page.getpixel(260, 200), 12);
  }
}

TEST_F(PaintTools, FigureLetGoOverTheToolbarEndsWhereThePointerComesBack) {
  LetFigureGoOverTheToolbar(3);
  EXPECT_EQ(state.Paint.FigureDrag.RubberBand, 1);
  EXPECT_EQ(Page().getpixel(200, 300), 0);  // nothing drawn off the canvas
  PointerTo(300, 200);
  Pass();
  EXPECT_EQ(state.Paint.FigureDrag.RubberBand, 0);
  EXPECT_EQ(Page().getpixel(250, 200), 12);
  EXPECT_EQ(Page().getpixel(200, 300), 0);
}

TEST_F(PaintTools, ComingBackWithTheButtonHeldKeepsTheAnchor) {
  ChooseTool(4);
  PointerTo(200, 200);
  Press(MouseButton::Left);
  Pass();
  PointerTo(200, 460);  // over the toolbar, between the hit rectangles of its buttons
  Pass();
  PointerTo(250, 250);
  Pass();
  EXPECT_EQ(state.Paint.FigureDrag.AnchorX, 200);
  EXPECT_EQ(state.Paint.FigureDrag.AnchorY, 200);
  Release(MouseButton::Left);
  Pass();
  for (auto [x, y] : {std::pair{225, 200}, {250, 225}, {225, 250}, {200, 225}})
    EXPECT_EQ(Page().getpixel(x, y), 12);
}

// A figure let go off the canvas is left pending; a brush dab abandons it, so the figure drawn
// after it starts at its own first press, not at the old anchor.
TEST_F(PaintTools, AFigureAfterABrushDabStartsAtItsOwnPress) {
  for (std::int16_t brush : {std::int16_t{1}, std::int16_t{2}}) {
    PaintStripesOnPage(100, 100, 300, 300);  // a fresh page for each figure
    LetFigureGoOverTheToolbar(3);
    EXPECT_EQ(state.Paint.FigureDrag.AnchorTaken, 1);
    ChooseTool(brush);
    Press(MouseButton::Left);
    Pass();
    PointerTo(250, 280);
    Pass();  // a dab
    Release(MouseButton::Left);
    Pass();
    EXPECT_EQ(state.Paint.FigureDrag.RubberBand, 0);
    EXPECT_EQ(state.Paint.FigureDrag.AnchorTaken, 0);
    ChooseTool(3);
    const Surface before = Page();
    Drag({{120, 150}, {180, 150}});
    EXPECT_EQ(state.Paint.FigureDrag.AnchorX, 120);
    EXPECT_EQ(state.Paint.FigureDrag.AnchorY, 150);
    EXPECT_EQ(Page().getpixel(150, 150), 12) << brush;
    EXPECT_EQ(Page().getpixel(190, 175), before.getpixel(190, 175))
        << brush;  // on a line from the old anchor
  }
}

}  // namespace
}  // namespace pagedit
