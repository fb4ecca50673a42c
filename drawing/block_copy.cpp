// One block at a time: a right drag on the canvas copies a rectangle of the page, Ctrl+V puts
// it at the grid cell under the Pointer. Corners are taken on the grid cells, so the frame, the
// block and the paste position sit on the grid lines.
#include "drawing/block_copy.h"

#include "editor/frame.h"
#include "editor/pointer.h"
#include "pc/image_allocation.h"

namespace pagedit {
namespace {

// The mouse never goes below 12, so the numbers divided are never negative.
std::int16_t CellX(std::int16_t pointer_x) { return static_cast<std::int16_t>((pointer_x + 4) / 8 * 8); }
std::int16_t CellY(std::int16_t pointer_y) { return static_cast<std::int16_t>((pointer_y - 4) / 10 * 10); }

constexpr int SelectionReach = 300;

// Exactly the rectangle of the frame, at the cell the last frame showed. getimage takes the
// corners in either order.
void CopySelection(EditorState& state) {
  Surface& screen = state.screen;
  const int x1 = state.Block.SelectionStartX - 4, y1 = state.Block.SelectionStartY + 1;
  const int x2 = state.Block.PointerCellX - 4, y2 = state.Block.PointerCellY + 1;
  ErasePointer(state);  // the block holds the page without the sprite
  state.Block.BlockImage = ImageBuffer();
  state.Block.BlockSize = screen.imagesize(x1, y1, x2, y2);
  state.Block.BlockImage = AllocateImage(state.Block.BlockSize);
  screen.getimage(x1, y1, x2, y2, state.Block.BlockImage);
  DrawPointer(state);
}

// The mouse gets back its start-up range.
void FreeMouse(EditorState& state) { ConfineMouse(state, 0, 0, 640, 480); }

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
  ConfineMouse(state, static_cast<std::int16_t>(x - SelectionReach), static_cast<std::int16_t>(y - SelectionReach),
               static_cast<std::int16_t>(x + SelectionReach), static_cast<std::int16_t>(y + SelectionReach));
}

void UpdatePointerCell(EditorState& state) {
  state.Block.PointerCellX = CellX(state.Pointer.PointerX);
  state.Block.PointerCellY = CellY(state.Pointer.PointerY);
}

void DrawSelectionFrame(EditorState& state) {
  if (state.Block.SelectionActive)
    state.screen.rectangle(state.Block.SelectionStartX - 4, state.Block.SelectionStartY + 1, state.Block.PointerCellX - 4,
                           state.Block.PointerCellY + 1);
}

// A block reaching past the right edge is not drawn at all, one past the bottom loses the rows
// below it; the frame is repaired either way.
void PasteBlock(EditorState& state) {
  if (!state.Block.BlockImage.empty())
    state.screen.putimage(state.Block.PointerCellX - 4, state.Block.PointerCellY + 1, state.Block.BlockImage, COPY_PUT);
  DrawFrame(state);
  state.Key.KeyHandled = true;
}

}  // namespace pagedit
