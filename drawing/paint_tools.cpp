// Everything is placed at the Pointer position, the sprite's top-left pixel, and drawn in
// DrawColour. The page is the only record: a dab or a figure is pixels once it is down.
#include "drawing/paint_tools.h"

#include <algorithm>
#include <iterator>

#include "drawing/tools/ellipse_tool.h"
#include "drawing/tools/figure_drag.h"
#include "drawing/tools/line_tool.h"
#include "drawing/tools/rectangle_tool.h"
#include "drawing/tools/round_brush.h"
#include "drawing/tools/square_brush.h"
#include "drawing/tools/text_mode.h"
#include "editor/frame.h"
#include "editor/pointer.h"
#include "pc/key_codes.h"

namespace pagedit {
namespace {

// In PA order: the first is text mode, ToolMode 0.
constexpr const PaintTool* ToolsInCycle[] = {&TextMode, &RoundBrush,    &SquareBrush,
                                             &LineTool, &RectangleTool, &EllipseTool};

struct BrushKey {
  std::uint8_t Code;
  int WidthStep, HeightStep;
};

constexpr BrushKey BrushKeys[] = {
    {ControlCode('A'), 1, 1},     {ControlCode('Y'), -1, -1}, {ControlCode('S'), 10, 10},
    {ControlCode('X'), -10, -10}, {ControlCode('E'), 1, 0},   {ControlCode('D'), -1, 0},
    {ControlCode('R'), 0, 1},     {ControlCode('F'), 0, -1},
};

// The left button held on the canvas, every pass: a brush dab, or the anchor of a figure.
void PressStep(EditorState& state, const PaintTool& tool) {
  Surface& screen = state.screen;
  ErasePointer(state);
  screen.setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
  screen.setfillstyle(SOLID_FILL, state.Colours.DrawColour);
  screen.setcolor(state.Colours.DrawColour);
  if (tool.Press) tool.Press(state);
  // Saves the fresh dab as the Pointer's background and leaves the Pointer off: the brush
  // outline marks the spot while the button is held.
  DrawPointer(state);
  ErasePointer(state);
}

// A figure pending is drawn as the current tool's: a brush ends it without a drawing.
void ReleaseStep(EditorState& state, const PaintTool& tool) {
  ErasePointer(state);
  state.screen.setwritemode(COPY_PUT);
  if (tool.Release) tool.Release(state);
  ClearFigure(state);
  DrawPointer(state);
}

}  // namespace

const PaintToolTable PaintToolsInCycle{ToolsInCycle};

std::int16_t ToolModeOf(const PaintTool& tool) {
  return static_cast<std::int16_t>(
      std::find(std::begin(ToolsInCycle), std::end(ToolsInCycle), &tool) -
      std::begin(ToolsInCycle));
}

void ToolStep(EditorState& state) {
  Surface& screen = state.screen;
  screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  screen.setcolor(state.Colours.DrawColour);
  screen.setwritemode(XOR_PUT);
  const PaintTool& tool = CurrentPaintTool(state);
  if (state.Hits.CanvasState == HitLeftButton) PressStep(state, tool);
  if (state.Hits.CanvasState == HitInside && FigurePending(state)) ReleaseStep(state, tool);
}

// The cycle runs through the table and back to text; PaintCycle also picks the PA button's
// look, and wraps to 0 on the last tool.
void ClickPaintButton(EditorState& state) {
  ++state.Paint.PaintCycle;
  state.screen.setwritemode(COPY_PUT);
  ErasePointer(state);
  state.Paint.ToolMode = static_cast<std::int16_t>(state.Paint.PaintCycle - 1);
  if (state.Paint.PaintCycle == std::ssize(state.paint_tools)) state.Paint.PaintCycle = 0;
  // Painting may have spilled onto the strips outside the frame.
  ClearBorder(state.screen, state.screen.getbkcolor(), LoadBorder);
  DrawFrame(state);
  DrawPointer(state);
}

void AdjustBrush(EditorState& state) {
  const auto key = std::find_if(
      std::begin(BrushKeys), std::end(BrushKeys),
      [&state](const BrushKey& brush_key) { return brush_key.Code == state.Key.KeyCode; });
  if (key == std::end(BrushKeys)) return;
  state.Paint.BrushWidth = static_cast<std::int16_t>(state.Paint.BrushWidth + key->WidthStep);
  state.Paint.BrushHeight = static_cast<std::int16_t>(state.Paint.BrushHeight + key->HeightStep);
  state.Key.KeyHandled = true;
}

bool IsBrushSizeKey(std::uint8_t code) {
  return std::any_of(std::begin(BrushKeys), std::end(BrushKeys),
                     [code](const BrushKey& key) { return key.Code == code; });
}

void KeepBrushInRange(EditorState& state) {
  state.Paint.BrushWidth = std::clamp<std::int16_t>(state.Paint.BrushWidth, 1, 300);
  state.Paint.BrushHeight = std::clamp<std::int16_t>(state.Paint.BrushHeight, 1, 300);
}

// Outlines only, so the second call of the overlay phase takes off what the first drew.
void DrawToolPreview(EditorState& state) {
  const PaintTool& tool = CurrentPaintTool(state);
  if (tool.DrawPreview) tool.DrawPreview(state);
}

}  // namespace pagedit
