/*
 * Leaves out Press, Release and DrawPreview; the callers test each before calling.
 */
#include "drawing/tools/text_mode.h"

namespace pagedit {

const PaintTool TextMode{.Name = "text", .Look = NormalLook};

}  // namespace pagedit
