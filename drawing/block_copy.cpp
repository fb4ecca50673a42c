// One block at a time: a right drag on the canvas copies a rectangle of the page, Ctrl+V puts
// it at the grid cell under the Pointer. Corners are taken on the grid cells, so the frame, the
// block and the paste position sit on the grid lines.
#include "drawing/block_copy.h"

#include "editor/frame.h"
#include "editor/grid_geometry.h"
#include "editor/pointer.h"
#include "pc/image_allocation.h"

namespace pagedit {
namespace {

// The grid point of the cell under the Pointer; the block's corners are on its grid lines.
std::int16_t CellX(std::int16_t pointer_x) {
  return static_cast<std::int16_t>(GridColumnAt(pointer_x) * CellWidth);
}
std::int16_t CellY(std::int16_t pointer_y) {
  return static_cast<std::int16_t>(GridRowAt(pointer_y) * RowHeight);
}
int CornerX(int cell_x) { return cell_x + VerticalLineOffset; }
int CornerY(int cell_y) { return cell_y + HorizontalLineOffset; }

constexpr int SelectionReach = 300;

// Exactly the rectangle of the frame, at the cell the last frame showed. getimage takes the
// corners in either order.
void CopySelection(EditorState& state) {
  Surface& screen = state.screen;
  const int x1 = CornerX(state.Block.SelectionStartX), y1 = CornerY(state.Block.SelectionStartY);
  const int x2 = CornerX(state.Block.PointerCellX), y2 = CornerY(state.Block.PointerCellY);
  ErasePointer(state);  // the block holds the page without the sprite
  state.Block.BlockImage = ImageBuffer();
  state.Block.BlockSize = screen.imagesize(x1, y1, x2, y2);
  state.Block.BlockImage = AllocateImage(state.Block.BlockSize);
  screen.getimage(x1, y1, x2, y2, state.Block.BlockImage);
  DrawPointer(state);
}

// The mouse gets back its start-up range.
void FreeMouse(EditorState& state) {
  const ScreenRectangle& range = StartMouseRange;
  ConfineMouse(state, range.X1, range.Y1, range.X2, range.Y2);
}

}  // namespace

// The Pointer on the canvas with no button ends a selection: copied if the right button was held
// there in the last pass, abandoned (the old block kept) if it was let go off the canvas. Either
// way the mouse is free again; it stays confined only while a selection is in progress.
void CaptureBlock(EditorState& state) {
  if (state.Hits.CanvasState == HitInside && state.Block.SelectionStarted) {
    if (state.Block.SelectionActive) CopySelection(state);
    FreeMouse(state);
    state.Block.SelectionStarted = false;
  }
  state.Block.SelectionActive = false;
}

void StartSelection(EditorState& state) {
  if (state.Hits.CanvasState != HitRightButton) return;
  state.Block.SelectionActive = true;
  if (state.Block.SelectionStarted) return;
  state.Block.SelectionStarted = true;
  state.Block.SelectionStartX = CellX(state.Pointer.PointerX);
  state.Block.SelectionStartY = CellY(state.Pointer.PointerY);
  const int x = state.Block.SelectionStartX, y = state.Block.SelectionStartY;
  ConfineMouse(state, static_cast<std::int16_t>(x - SelectionReach),
               static_cast<std::int16_t>(y - SelectionReach),
               static_cast<std::int16_t>(x + SelectionReach),
               static_cast<std::int16_t>(y + SelectionReach));
}

void UpdatePointerCell(EditorState& state) {
  state.Block.PointerCellX = CellX(state.Pointer.PointerX);
  state.Block.PointerCellY = CellY(state.Pointer.PointerY);
}

void DrawSelectionFrame(EditorState& state) {
  if (state.Block.SelectionActive)
    state.screen.rectangle(CornerX(state.Block.SelectionStartX),
                           CornerY(state.Block.SelectionStartY), CornerX(state.Block.PointerCellX),
                           CornerY(state.Block.PointerCellY));
}

// A block reaching past the right edge is not drawn at all, one past the bottom loses the rows
// below it; the frame is repaired either way.
void PasteBlock(EditorState& state) {
  if (!state.Block.BlockImage.empty())
    state.screen.putimage(CornerX(state.Block.PointerCellX), CornerY(state.Block.PointerCellY),
                          state.Block.BlockImage, COPY_PUT);
  DrawFrame(state);
  state.Key.KeyHandled = true;
}

}  // namespace pagedit
