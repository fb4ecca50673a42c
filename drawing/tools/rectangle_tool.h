// The rectangle: dragged out from the anchor of its first press, a corner, to the Pointer, the
// opposite corner; drawn on the release, and blinking as the preview before it.
#pragma once

#include "editor/paint_tool.h"

namespace pagedit {

extern const PaintTool RectangleTool;

}  // namespace pagedit
