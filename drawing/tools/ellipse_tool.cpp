#include "drawing/tools/ellipse_tool.h"

#include <cstdlib>

#include "drawing/paint_tools.h"
#include "drawing/tools/figure_drag.h"

namespace pagedit {
namespace {

// With the radii of the last preview: on the release they are a pass old.
void DrawEllipse(EditorState& state) {
  const FigureDragRecord& drag = state.Paint.FigureDrag;
  const EllipseRecord& ellipse = state.Paint.Ellipse;
  state.screen.ellipse(drag.AnchorX, drag.AnchorY, 0, 360, ellipse.EllipseRadiusX,
                       ellipse.EllipseRadiusY);
}

void ListEllipseState(const EditorState& state, std::vector<StateVariable>& variables) {
  variables.push_back({"EllipseRadiusX", state.Paint.Ellipse.EllipseRadiusX});
  variables.push_back({"EllipseRadiusY", state.Paint.Ellipse.EllipseRadiusY});
}

}  // namespace

const PaintTool EllipseTool{.Name = "ellipse",
                            .Look = PressedLook(WHITE),
                            .Press = TakeAnchor,
                            .Release = DrawEllipse,
                            .DrawPreview = DrawPendingFigure<DrawEllipse>,
                            .ListState = ListEllipseState};

// Every pass whatever the tool, right before the overlay phase, so the ellipse drawn on the
// release has the radii of the last preview.
void UpdateEllipseRadii(EditorState& state) {
  const FigureDragRecord& drag = state.Paint.FigureDrag;
  EllipseRecord& ellipse = state.Paint.Ellipse;
  ellipse.EllipseRadiusX =
      static_cast<std::int16_t>(std::abs(state.Pointer.PointerX - drag.AnchorX));
  ellipse.EllipseRadiusY =
      static_cast<std::int16_t>(std::abs(state.Pointer.PointerY - drag.AnchorY));
}

}  // namespace pagedit
