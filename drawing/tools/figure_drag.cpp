/*
 * Two flags track a dragged figure: AnchorTaken keeps later passes from moving the anchor,
 * RubberBand marks a figure awaiting its release.
 */
#include "drawing/tools/figure_drag.h"

namespace pagedit {

void TakeAnchor(EditorState& state) {
  FigureDragRecord& drag = state.Paint.FigureDrag;
  // Held from (10, 10) to (50, 40), the anchor stays (10, 10).
  if (drag.AnchorTaken == FlagClear) {
    drag.AnchorX = state.Pointer.PointerX;
    drag.AnchorY = state.Pointer.PointerY;
    drag.AnchorTaken = FlagSet;
  }
  drag.RubberBand = FlagSet;
}

void ClearFigure(EditorState& state) {
  state.Paint.FigureDrag.RubberBand = FlagClear;
  state.Paint.FigureDrag.AnchorTaken = FlagClear;
}

bool FigurePending(const EditorState& state) {
  return state.Paint.FigureDrag.RubberBand == FlagSet;
}

}  // namespace pagedit
