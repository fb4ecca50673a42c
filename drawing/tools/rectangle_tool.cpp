/*
 * Joins the shared anchor drag to Surface::rectangle.
 */
#include "drawing/tools/rectangle_tool.h"

#include "drawing/tools/figure_drag.h"

namespace pagedit {

// Press runs every pass while the button is held, yet TakeAnchor keeps the first corner.
const PaintTool RectangleTool{
    .Name = "rectangle",
    .Look = PressedLook(DARKGRAY),
    .Press = TakeAnchor,
    .Release = DrawFromAnchorToPointer<&Surface::rectangle>,
    .DrawPreview = DrawPendingFigure<DrawFromAnchorToPointer<&Surface::rectangle>>};

}  // namespace pagedit
