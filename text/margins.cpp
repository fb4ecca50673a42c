#include "text/margins.h"

namespace pagedit {

void DragMargins(EditorState&) {}
void DragLeftMargin(EditorState&) {}
void DragRightMargin(EditorState&) {}
void DrawMarginGuides(EditorState&, OverlayHalf) {}

}  // namespace pagedit
