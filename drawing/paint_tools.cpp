// Everything is placed at the Pointer position, the sprite's top-left pixel, and drawn in
// DrawColour. The page is the only record: a dab or a figure is pixels once it is down.
#include "drawing/paint_tools.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "editor/frame.h"
#include "editor/pointer.h"
#include "pc/key_codes.h"

namespace pagedit {
namespace {

constexpr std::int16_t PaintCycleLength = 6;

struct BrushKey {
  std::uint8_t Code;
  int WidthStep, HeightStep;
};

constexpr BrushKey BrushKeys[] = {
    {ControlCode('A'), 1, 1},   {ControlCode('Y'), -1, -1}, {ControlCode('S'), 10, 10}, {ControlCode('X'), -10, -10},
    {ControlCode('E'), 1, 0},   {ControlCode('D'), -1, 0},  {ControlCode('R'), 0, 1},   {ControlCode('F'), 0, -1},
};

void LayDab(EditorState& state) {
  Surface& screen = state.screen;
  const int x = state.PointerX, y = state.PointerY;
  if (state.ToolMode == RoundBrush) screen.fillellipse(x, y, state.BrushWidth, state.BrushHeight);
  // The square dab starts one pixel up and left of the Pointer position.
  if (state.ToolMode == SquareBrush) screen.bar(x - 1, y - 1, x + state.BrushWidth - 2, y + state.BrushHeight - 2);
}

// A figure keeps its first anchor until it is drawn, also across a stretch off the canvas.
void TakeAnchor(EditorState& state) {
  if (state.AnchorTaken == FlagClear) {
    state.AnchorX = state.PointerX;
    state.AnchorY = state.PointerY;
    state.AnchorTaken = FlagSet;
  }
  state.RubberBand = FlagSet;
}

// The left button held on the canvas, every pass: a brush dab, or the anchor of a figure.
void PressStep(EditorState& state) {
  Surface& screen = state.screen;
  ErasePointer(state);
  screen.setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
  screen.setfillstyle(SOLID_FILL, state.DrawColour);
  screen.setcolor(state.DrawColour);
  state.RubberBand = FlagClear;
  LayDab(state);
  // A dab abandons a figure left pending, anchor and all: the next figure starts at its own press.
  if (state.ToolMode >= LineTool)
    TakeAnchor(state);
  else
    state.AnchorTaken = FlagClear;
  // Saves the fresh dab as the Pointer's background and leaves the Pointer off: the brush
  // outline marks the spot while the button is held.
  DrawPointer(state);
  ErasePointer(state);
}

// The figure being dragged, from the anchor: drawn for good on the release, and blinking as the
// preview before it. The ellipse has the radii of the last preview; the line and the rectangle
// end where the Pointer is now.
void DrawFigure(EditorState& state) {
  Surface& screen = state.screen;
  switch (state.ToolMode) {
    case LineTool: screen.line(state.AnchorX, state.AnchorY, state.PointerX, state.PointerY); break;
    case RectangleTool: screen.rectangle(state.AnchorX, state.AnchorY, state.PointerX, state.PointerY); break;
    case EllipseTool:
      screen.ellipse(state.AnchorX, state.AnchorY, 0, 360, state.EllipseRadiusX, state.EllipseRadiusY);
      break;
    default: break;  // text and the brushes have no figure: a pending one ends without a drawing
  }
}

void ReleaseStep(EditorState& state) {
  ErasePointer(state);
  state.screen.setwritemode(COPY_PUT);
  state.AnchorTaken = FlagClear;
  DrawFigure(state);
  state.RubberBand = FlagClear;
  DrawPointer(state);
}

}  // namespace

void ToolStep(EditorState& state) {
  Surface& screen = state.screen;
  screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  screen.setcolor(state.DrawColour);
  screen.setwritemode(XOR_PUT);
  if (state.CanvasState == HitLeftButton) PressStep(state);
  if (state.CanvasState == HitInside && state.RubberBand == FlagSet) ReleaseStep(state);
}

// The cycle runs text, round brush, square brush, line, rectangle, ellipse and back to text;
// PaintCycle also picks the PA button's look.
void ClickPaintButton(EditorState& state) {
  ++state.PaintCycle;
  state.screen.setwritemode(COPY_PUT);
  ErasePointer(state);
  state.ToolMode = static_cast<std::int16_t>(state.PaintCycle - 1);
  if (state.PaintCycle == PaintCycleLength) state.PaintCycle = 0;
  // Painting may have spilled onto the strips outside the frame.
  ClearBorder(state.screen, state.screen.getbkcolor(), LoadBorder);
  DrawFrame(state);
  DrawPointer(state);
}

void AdjustBrush(EditorState& state) {
  const auto key = std::find_if(std::begin(BrushKeys), std::end(BrushKeys),
                                [&state](const BrushKey& brush_key) { return brush_key.Code == state.KeyCode; });
  if (key == std::end(BrushKeys)) return;
  state.BrushWidth = static_cast<std::int16_t>(state.BrushWidth + key->WidthStep);
  state.BrushHeight = static_cast<std::int16_t>(state.BrushHeight + key->HeightStep);
  state.KeyHandled = true;
}

bool IsBrushSizeKey(std::uint8_t code) {
  return std::any_of(std::begin(BrushKeys), std::end(BrushKeys), [code](const BrushKey& key) { return key.Code == code; });
}

void KeepBrushInRange(EditorState& state) {
  state.BrushWidth = std::clamp<std::int16_t>(state.BrushWidth, 1, 300);
  state.BrushHeight = std::clamp<std::int16_t>(state.BrushHeight, 1, 300);
}

// The ellipse drawn on the release has the radii of the last preview, taken a pass before.
void UpdateEllipseRadii(EditorState& state) {
  state.EllipseRadiusX = static_cast<std::int16_t>(std::abs(state.PointerX - state.AnchorX));
  state.EllipseRadiusY = static_cast<std::int16_t>(std::abs(state.PointerY - state.AnchorY));
}

// Outlines only, so the second call of the overlay phase takes off what the first drew. The
// brush outlines follow the Pointer everywhere, frame and toolbar included; the square's lies
// two pixels outside the dab on every side.
void DrawToolPreview(EditorState& state) {
  Surface& screen = state.screen;
  const int x = state.PointerX, y = state.PointerY;
  if (state.ToolMode == RoundBrush) screen.ellipse(x, y, 0, 360, state.BrushWidth, state.BrushHeight);
  if (state.ToolMode == SquareBrush) screen.rectangle(x - 3, y - 3, x + state.BrushWidth, y + state.BrushHeight);
  if (state.RubberBand == FlagSet) DrawFigure(state);
}

}  // namespace pagedit
