// The ellipse: centred on the anchor of its first press, with the Pointer position of the last
// preview a corner of its bounding box; drawn on the release, and blinking as the preview
// before it.
#pragma once

#include "editor/paint_tool.h"

namespace pagedit {

extern const PaintTool EllipseTool;

}  // namespace pagedit
