// The square brush: a bar BrushWidth wide and BrushHeight high from one pixel up and left of the
// Pointer position, laid once a pass while the left button is held.
#pragma once

#include "editor/paint_tool.h"

namespace pagedit {

extern const PaintTool SquareBrush;

}  // namespace pagedit
