#include "drawing/tools/round_brush.h"

#include "drawing/tools/figure_drag.h"

namespace pagedit {
namespace {

void LayRoundDab(EditorState& state) {
  state.screen.fillellipse(state.Pointer.PointerX, state.Pointer.PointerY, state.Paint.BrushWidth,
                           state.Paint.BrushHeight);
  ClearFigure(state);
}

// The edge of the dab it would lay; it follows the Pointer everywhere, frame and toolbar included.
void DrawRoundOutline(EditorState& state) {
  state.screen.ellipse(state.Pointer.PointerX, state.Pointer.PointerY, 0, 360,
                       state.Paint.BrushWidth, state.Paint.BrushHeight);
}

}  // namespace

const PaintTool RoundBrush{.Name = "round brush",
                           .Look = PressedLook(GREEN),
                           .Press = LayRoundDab,
                           .DrawPreview = DrawRoundOutline};

}  // namespace pagedit
