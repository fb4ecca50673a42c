// Picture mode: the BMP button arms it, a click on the canvas stamps FileName.bmp at the Pointer.
#pragma once

#include "editor/editor_state.h"

namespace pagedit {

void ClickPictureButton(EditorState& state);
// False when the picture file is missing: the pass then ends early. The file is looked for
// once a press: the later passes of the same press end early without looking again.
bool StampPicture(EditorState& state);
// A pass without the left button on the canvas: the next press looks for the picture again.
void EndPicturePress(EditorState& state);

}  // namespace pagedit
