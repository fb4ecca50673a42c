#include "drawing/block_copy.h"

namespace pagedit {

void CaptureBlock(EditorState&) {}
void StartSelection(EditorState&) {}

// The grid cell under the Pointer: its corners lie on the grid lines.
void UpdatePointerCell(EditorState& state) {
  state.PointerCellX = static_cast<std::int16_t>((state.PointerX + 4) / 8 * 8);
  state.PointerCellY = static_cast<std::int16_t>((state.PointerY - 4) / 10 * 10);
}

void DrawSelectionFrame(EditorState&) {}
void PasteBlock(EditorState& state) { state.KeyHandled = true; }

}  // namespace pagedit
