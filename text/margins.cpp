// The margin markers follow the pointer while their strip is pressed, in steps of 8 pixels; the
// guide lines show a margin across the page for one display time of the overlay phase.
#include "text/margins.h"

#include "editor/frame.h"
#include "editor/grid_geometry.h"
#include "editor/pointer.h"
#include "text/typing.h"

namespace pagedit {
namespace {

constexpr int MarkerColour = LIGHTRED;
// A margin snaps to the grid point nearest the pointer, so a pointer more than half a cell
// short of the other margin keeps the two apart.
constexpr int HalfCell = CellWidth / 2;

// The grid point nearest the pointer, ties going up.
std::int16_t SnappedPointerX(const EditorState& state) {
  return static_cast<std::int16_t>(GridColumnAt(state.Pointer.PointerX) * CellWidth);
}

// The old marker is drawn in colour 0, the background: over a frame line it leaves a gap until the
// next frame.
void MoveMarker(EditorState& state, std::int16_t& margin, int marker_y, std::string_view glyph) {
  Surface& screen = state.screen;
  screen.setcolor(BLACK);
  screen.outtextxy(margin, marker_y, glyph);
  margin = SnappedPointerX(state);
  screen.setcolor(MarkerColour);
  screen.outtextxy(margin, marker_y, glyph);
}

void DrawGuideLine(EditorState& state, int margin) {
  const int x = margin + CellWidth + VerticalLineOffset;  // the grid line right of the margin
  state.screen.line(x, InnerFrame.Y1, x, InnerFrame.Y2);
}

}  // namespace

void DragMargins(EditorState& state) {
  if (state.Paint.ToolMode != TextTool) return;
  if (state.Hits.TopStripState == HitLeftButton &&
      state.Pointer.PointerX < state.Text.RightMargin - HalfCell)
    DragLeftMargin(state);
  if (state.Hits.BottomStripState == HitLeftButton &&
      state.Pointer.PointerX > state.Text.LeftMargin + HalfCell)
    DragRightMargin(state);
}

// The drag pulls the cursor back onto a grid cell and shows no click guide, unlike a click.
void DragLeftMargin(EditorState& state) {
  ErasePointer(state);
  MoveMarker(state, state.Text.LeftMargin, LeftMarkerY, LeftMarkerGlyph);
  if (state.Text.TextCursor.X < state.Text.LeftMargin) state.Text.TextCursor.X = LineStart(state);
  DrawPointer(state);
}

void DragRightMargin(EditorState& state) {
  ErasePointer(state);
  MoveMarker(state, state.Text.RightMargin, RightMarkerY(state.screen), RightMarkerGlyph);
  if (state.Text.TextCursor.X > state.Text.RightMargin)
    state.Text.TextCursor.X = CellAcrossRightMargin(state);
  DrawPointer(state);
}

// XOR lines: the removing half draws the showing half's lines again, in its own order.
void DrawMarginGuides(EditorState& state, OverlayHalf half) {
  if (state.Paint.ToolMode != TextTool) return;
  const bool left_dragged = state.Hits.TopStripState == HitLeftButton,
             right_dragged = state.Hits.BottomStripState == HitLeftButton;
  const bool left_clicked = state.Text.MarginGuide == LeftMarginGuide,
             right_clicked = state.Text.MarginGuide == RightMarginGuide;
  if (half == OverlayHalf::Showing) {
    if (left_dragged) DrawGuideLine(state, state.Text.LeftMargin);
    if (right_dragged) DrawGuideLine(state, state.Text.RightMargin);
  }
  if (left_clicked) DrawGuideLine(state, state.Text.LeftMargin);
  if (right_clicked) DrawGuideLine(state, state.Text.RightMargin);
  if (half == OverlayHalf::Removing) {
    if (left_dragged) DrawGuideLine(state, state.Text.LeftMargin);
    if (right_dragged) DrawGuideLine(state, state.Text.RightMargin);
  }
}

}  // namespace pagedit
