// The round brush: a filled ellipse of radii BrushWidth and BrushHeight around the Pointer
// position, laid once a pass while the left button is held.
#pragma once

#include "editor/paint_tool.h"

namespace pagedit {

extern const PaintTool RoundBrush;

}  // namespace pagedit
