// Picture mode: the BMP button arms it, a click on the canvas stamps FileName.bmp at the Pointer.
#pragma once

#include "editor/editor_state.h"

namespace pagedit {

void ClickPictureButton(EditorState& state);
// False when the picture file is missing: the pass then ends early.
bool StampPicture(EditorState& state);

}  // namespace pagedit
