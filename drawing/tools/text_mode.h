// Text mode, the first state of the PA cycle: a left press on the canvas places the text cursor
// (text/), so the tool itself paints nothing and shows PA like the other buttons.
#pragma once

#include "editor/paint_tool.h"

namespace pagedit {

extern const PaintTool TextMode;

}  // namespace pagedit
