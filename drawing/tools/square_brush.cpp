#include "drawing/tools/square_brush.h"

#include "drawing/tools/figure_drag.h"

namespace pagedit {
namespace {

void LaySquareDab(EditorState& state) {
  const int x = state.Pointer.PointerX, y = state.Pointer.PointerY;
  state.screen.bar(x - 1, y - 1, x + state.Paint.BrushWidth - 2, y + state.Paint.BrushHeight - 2);
  ClearFigure(state);
}

// Two pixels outside the dab on every side; it follows the Pointer everywhere, frame and toolbar
// included.
void DrawSquareOutline(EditorState& state) {
  const int x = state.Pointer.PointerX, y = state.Pointer.PointerY;
  state.screen.rectangle(x - 3, y - 3, x + state.Paint.BrushWidth, y + state.Paint.BrushHeight);
}

}  // namespace

const PaintTool SquareBrush{.Name = "square brush",
                            .Look = PressedLook(LIGHTGREEN),
                            .Press = LaySquareDab,
                            .DrawPreview = DrawSquareOutline};

}  // namespace pagedit
