// A file dropped on the window: a screen file is drawn as LOAD VRN (.vrn) or L RPG (.rpg) draws
// one, a picture (.bmp, and with the host's decoder .png, .jpg, .jpeg, .gif) arms picture mode
// with it for the next click on the page; any other file gets the damaged page's message. The
// file may be anywhere; NAME: stays as it is.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace pagedit {

void DropFile(EditorState& state, const std::string& host_path);

}  // namespace pagedit
