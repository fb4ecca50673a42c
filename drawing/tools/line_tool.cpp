/*
 * Joins the shared anchor drag to Surface::line.
 */
#include "drawing/tools/line_tool.h"

#include "drawing/tools/figure_drag.h"

namespace pagedit {

// Only the preview checks FigurePending itself; ToolStep has already tested it before a release.
const PaintTool LineTool{.Name = "line",
                         .Look = PressedLook(LIGHTCYAN),
                         .Press = TakeAnchor,
                         .Release = DrawFromAnchorToPointer<&Surface::line>,
                         .DrawPreview = DrawPendingFigure<DrawFromAnchorToPointer<&Surface::line>>};

}  // namespace pagedit
