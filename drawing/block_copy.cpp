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
std::int16_t CellX(std::int16_t pointer_x) { return static_cast<std::int16_t>(GridColumnAt(pointer_x) * CellWidth); }
std::int16_t CellY(std::int16_t pointer_y) { return static_cast<std::int16_t>(GridRowAt(pointer_y) * RowHeight); }
int CornerX(int cell_x) { return cell_x + VerticalLineOffset; }
int CornerY(int cell_y) { return cell_y + HorizontalLineOffset; }

constexpr int SelectionReach = 300;

// Exactly the rectangle of the frame, at the cell the last frame showed. getimage takes the
// corners in either order.
void CopySelection(EditorState& state) {
  Surface& screen = state.screen;
  const int x1 = CornerX(state.SelectionStartX), y1 = CornerY(state.SelectionStartY);
  const int x2 = CornerX(state.PointerCellX), y2 = CornerY(state.PointerCellY);
  ErasePointer(state);  // the block holds the page without the sprite
  state.BlockImage = ImageBuffer();
  state.BlockSize = screen.imagesize(x1, y1, x2, y2);
  state.BlockImage = AllocateImage(state.BlockSize);
  screen.getimage(x1, y1, x2, y2, state.BlockImage);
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
  if (state.CanvasState == HitInside && state.SelectionStarted) {
    if (state.SelectionActive) CopySelection(state);
    FreeMouse(state);
    state.SelectionStarted = false;
  }
  state.SelectionActive = false;
}

void StartSelection(EditorState& state) {
  if (state.CanvasState != HitRightButton) return;
  state.SelectionActive = true;
  if (state.SelectionStarted) return;
  state.SelectionStarted = true;
  state.SelectionStartX = CellX(state.PointerX);
  state.SelectionStartY = CellY(state.PointerY);
  const int x = state.SelectionStartX, y = state.SelectionStartY;
  ConfineMouse(state, static_cast<std::int16_t>(x - SelectionReach), static_cast<std::int16_t>(y - SelectionReach),
               static_cast<std::int16_t>(x + SelectionReach), static_cast<std::int16_t>(y + SelectionReach));
}

void UpdatePointerCell(EditorState& state) {
  state.PointerCellX = CellX(state.PointerX);
  state.PointerCellY = CellY(state.PointerY);
}

void DrawSelectionFrame(EditorState& state) {
  if (state.SelectionActive)
    state.screen.rectangle(CornerX(state.SelectionStartX), CornerY(state.SelectionStartY),
                           CornerX(state.PointerCellX), CornerY(state.PointerCellY));
}

// A block reaching past the right edge is not drawn at all, one past the bottom loses the rows
// below it; the frame is repaired either way.
void PasteBlock(EditorState& state) {
  if (!state.BlockImage.empty())
    state.screen.putimage(CornerX(state.PointerCellX), CornerY(state.PointerCellY), state.BlockImage, COPY_PUT);
  DrawFrame(state);
  state.KeyHandled = true;
}

}  // namespace pagedit
