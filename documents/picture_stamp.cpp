#include "documents/picture_stamp.h"

namespace pagedit {

void ClickPictureButton(EditorState&) {}
bool StampPicture(EditorState&) { return true; }

}  // namespace pagedit
