// The figure being dragged out from its anchor, shared by the line, the rectangle and the
// ellipse: a figure left pending (let go off the canvas, the tool changed meanwhile) is ended by
// the next release in whatever tool is current then, and drawn as that tool's figure.
#pragma once

#include "editor/editor_state.h"

namespace pagedit {

// A figure tool's press: the first press of a figure takes the anchor, which stays until the
// figure is drawn, also across a stretch off the canvas.
void TakeAnchor(EditorState& state);
// No figure pending, no anchor taken: after the release step has drawn the figure, and on a
// brush's press, since a dab abandons a figure left pending, so the next starts at its own press.
void ClearFigure(EditorState& state);
bool FigurePending(const EditorState& state);

// The line's and the rectangle's figure: from the anchor to where the Pointer is now, on the
// release as in the preview.
template <void (Surface::*DrawShape)(int, int, int, int)>
void DrawFromAnchorToPointer(EditorState& state) {
  const FigureDragRecord& drag = state.Paint.FigureDrag;
  (state.screen.*DrawShape)(drag.AnchorX, drag.AnchorY, state.Pointer.PointerX,
                            state.Pointer.PointerY);
}

// A figure tool's preview: its figure from the anchor, while one is pending.
template <void (*DrawFigure)(EditorState&)>
void DrawPendingFigure(EditorState& state) {
  if (FigurePending(state)) DrawFigure(state);
}

}  // namespace pagedit
